// KeptFile: a file loaded once and read again later gives the bytes it first
// read, whatever became of its name meanwhile; a file written over in place
// with another size gives nothing rather than other bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/qvgame.h"

namespace {

// Copies each char of the text as one unsigned byte, with no terminator: "abc" gives three bytes.
// This matches the vectors that LoadKeptData fills.
std::vector<unsigned char> Bytes(const std::string& text) { return std::vector<unsigned char>(text.begin(), text.end()); }

// The temporary stream creates or truncates the file, and it closes at the end of the statement.
// So the bytes are on disk before the next line reads them. Binary mode keeps the text byte for
// byte.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class KeptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the name must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/zt-kept-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        path = folder + "/picture.png";
        Write(path, "the picture's bytes");
    }
    // Removes the whole folder, including any file a case created beside the picture.
    void TearDown() override { std::system(("rm -rf " + folder).c_str()); }

    // Each call loads the same path anew and fills bytes with what was read.
    KeptFile Load(std::vector<unsigned char>* bytes) { return host.LoadKeptData(FromUtf8(path), bytes); }

    QvGame host;
    std::string folder, path;
};

struct Afterwards {
    const char* name;
    std::function<void(const std::string& path)> change;
    // true: Bytes() after the change must equal the first read; false: it must be empty.
    bool sameBytes;  // else none
};

// gtest calls this to show a case by its name instead of dumping the struct.
void PrintTo(const Afterwards& c, std::ostream* os) { *os << c.name; }

class KeptFileAfterwards : public KeptFileTest, public ::testing::WithParamInterface<Afterwards> {};

TEST_P(KeptFileAfterwards, ReadsTheBytesItFirstReadOrNone) {
    std::vector<unsigned char> bytes;
    KeptFile kept = Load(&bytes);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(bytes, Bytes("the picture's bytes"));
    // The change happens while kept is still alive, between the first read and the later one.
    GetParam().change(path);
    EXPECT_EQ(kept.Bytes(), GetParam().sameBytes ? bytes : std::vector<unsigned char>());
    EXPECT_EQ(kept.Bytes(), kept.Bytes()) << "as often as asked";
}

INSTANTIATE_TEST_SUITE_P(
    Files, KeptFileAfterwards,
    ::testing::Values(
        Afterwards{"LeftAlone", [](const std::string&) {}, true},
        Afterwards{"Deleted", [](const std::string& p) { std::remove(p.c_str()); }, true},
        Afterwards{"ReplacedByAnotherFile",
                   [](const std::string& p) {
                       // Writes a whole new file beside the picture and renames it over the name.
                       // The old file is unlinked rather than written into, so the kept bytes stay
                       // expected.
                       Write(p + ".new", "another picture, longer");
                       std::rename((p + ".new").c_str(), p.c_str());
                   },
                   true},
        Afterwards{"WrittenOverWithAnotherSize", [](const std::string& p) { Write(p, "shorter"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeptFileTest, AMissingFileKeepsNothing) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(host.LoadKeptData(FromUtf8(folder + "/missing.png"), &bytes).empty());
}

int OpenDescriptors() {
    int count = 0;
    // Each entry is one descriptor this process holds open. The counts are only compared with each
    // other, so the iterator's own descriptor weighs the same in every call.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) count += entry.exists() ? 1 : 0;
    return count;
}

// Every picture of every reload keeps its file: none may stay open once its
// surface has let it go.
TEST_F(KeptFileTest, AssignedOrDestroyedItClosesItsFile) {
    const int before = OpenDescriptors();
    std::vector<unsigned char> bytes;
    {
        KeptFile first = Load(&bytes);
        KeptFile second = Load(&bytes);
        // Each live load holds one descriptor: two loads, two more.
        EXPECT_EQ(OpenDescriptors(), before + 2);
        // Move-assignment must close the file second held before taking over first's.
        second = std::move(first);
        EXPECT_EQ(OpenDescriptors(), before + 1) << "the one assigned over is closed";
        EXPECT_TRUE(first.empty());  // NOLINT(bugprone-use-after-move): a moved-from file keeps nothing
        EXPECT_EQ(second.Bytes(), bytes);
    }
    // Leaving the scope destroys both; by now only second held a file.
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(KeptFile, KeptBytesAreThemselves) {
    // Built from bytes, with no file behind it.
    EXPECT_EQ(KeptFile(Bytes("abc")).Bytes(), Bytes("abc"));
    EXPECT_TRUE(KeptFile().empty());
    EXPECT_TRUE(KeptFile().Bytes().empty());
}

}  // namespace
