// Resource names, framework paths, text decoding and the saved state file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "host/data.h"
#include "platforms/glfw/qvglfwgame.h"
#include "host/text_codec.h"

namespace {

struct FixCase {
    const char16_t* in;
    const char16_t* out;
};

TEST(FixDataPath, PrefixesBareNamesOnly) {
    const FixCase cases[] = {
        {u"gfx.png", u"tarvik://data/gfx.png"},
        {u"sfx/001.wav", u"tarvik://data/sfx/001.wav"},
        {u"./save.txt", u"./save.txt"},
        {u"/etc/passwd", u"/etc/passwd"},
        {u"tarvik://data/gfx.png", u"tarvik://data/gfx.png"},
        {u"c:/games/x.png", u"c:/games/x.png"},
        {u"dir/a:/b", u"tarvik://data/dir/a:/b"},  // ":/" after the first "/" is no scheme
        {u"", u"tarvik://data/"},
    };
    for (const FixCase& c : cases) EXPECT_EQ(data::FixDataPath(c.in), String(c.out)) << ToUtf8(c.in);
}

// Every data path FixDataPath makes leads back to the name it was made from;
// nothing else is taken for a data path, the other framework folders included.
TEST(PathInData, UndoesFixDataPathAndRefusesOtherPaths) {
    // Each name round-trips, including the empty one, which becomes the bare folder prefix and
    // comes back empty.
    for (const char16_t* name : {u"gfx.png", u"sfx/001.wav", u"dir/a:/b", u""}) {
        EXPECT_EQ(data::PathInData(data::FixDataPath(name)), std::optional<String>(name)) << ToUtf8(name);
    }
    // Refused here: a bare name, another area, the data area without its trailing slash, the
    // scheme in capitals, and a slash before the scheme.
    for (const char16_t* other : {u"gfx.png", u"./save.txt", u"tarvik://internal/x", u"tarvik://data", u"TARVIK://data/x",
                                  u"/tarvik://data/x"}) {
        EXPECT_EQ(data::PathInData(other), std::nullopt) << ToUtf8(other);
    }
}

// readlink writes no terminating zero, hence the explicit one. The part after the last '/' is the
// executable's own name and is cut off.
std::string ExeFolder() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    buffer[n] = 0;
    std::string path(buffer);
    return path.substr(0, path.rfind('/'));
}

// The data, internal and external areas map to folders of those names beside the executable. An
// unknown area gives an empty path, and plain paths pass through unchanged.
TEST(PathToFilePath, MapsTheFrameworkAreasBesideTheExecutable) {
    QvGlfwGame host;
    String folder = FromUtf8(ExeFolder());
    struct Case {
        const char16_t* in;
        String out;
    } cases[] = {
        {u"tarvik://data/sfx/1.wav", folder + u"/data/sfx/1.wav"},
        {u"tarvik://internal/a.txt", folder + u"/internal/a.txt"},
        {u"tarvik://external/b.txt", folder + u"/external/b.txt"},
        {u"tarvik://elsewhere/c.txt", u""},
        {u"./.tarvikstate", u"./.tarvikstate"},
        {u"relative/file", u"relative/file"},
    };
    for (const Case& c : cases) EXPECT_EQ(host.PathToFilePath(c.in), c.out) << ToUtf8(c.in);
}

TEST(OpenFile, UnknownAreaOpensNothing) {
    QvGlfwGame host;
    EXPECT_EQ(host.OpenFile(u"tarvik://elsewhere/x", u"rb"), nullptr);
}

String Decode(const std::string& bytes) {
    // The size comes from the string, not from a terminator, so the zero bytes inside the UTF-16
    // cases reach DecodeText.
    return DecodeText(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// A UTF-8 BOM is dropped, a UTF-16 BOM chooses the byte order, and an odd last UTF-16 byte is
// dropped. Text that is not valid UTF-8 in forms of up to three bytes is taken whole as one unit
// per byte, BOM bytes included.
TEST(DecodeText, FollowsTheByteOrderMarkOrFallsBackToBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        String text;
    } cases[] = {
        {"ascii", "abc", u"abc"},
        {"utf8 two and three bytes", "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
        {"utf8 with bom", "\xEF\xBB\xBFhi", u"hi"},
        {"utf16 le", std::string("\xFF\xFE" "A\0B\0", 6), u"AB"},
        {"utf16 be", std::string("\xFE\xFF\0A\0B", 6), u"AB"},
        {"utf16 le odd trailing byte", std::string("\xFF\xFE" "A\0B", 5), u"A"},
        {"utf16 be non-ascii", std::string("\xFE\xFF\x20\xAC", 4), u"\u20AC"},
        {"invalid utf8 gives one unit per byte", "a\xC3z", String(u"a\u00C3z")},
        {"four-byte form falls back", "\xF0\x9F\x98\x80", String(u"\u00F0\u009F\u0098\u0080")},
        {"cut-off sequence falls back", "ok\xE2\x82", String(u"ok\u00E2\u0082")},
        {"fallback keeps the bom bytes", "\xEF\xBB\xBF\xFF", String(u"\u00EF\u00BB\u00BF\u00FF")},
        {"empty", "", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.text) << c.name;
}

TEST(Utf8, EveryUnitIsEncodedOnItsOwn) {
    EXPECT_EQ(ToUtf8(u"A\u00E9\u20AC"), "A\xC3\xA9\xE2\x82\xAC");
    String loneSurrogate(1, char16_t(0xD800));
    // The lone high surrogate 0xD800 still gets a three-byte form and comes back unchanged, so no
    // unit is lost.
    EXPECT_EQ(ToUtf8(loneSurrogate), "\xED\xA0\x80");
    EXPECT_EQ(FromUtf8(ToUtf8(loneSurrogate)), loneSurrogate);
}

// Runs each test in a fresh temporary working directory, where the state file lives.
class StateFileTest : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in place, so the template must be a writable array. The old
    // working directory is saved for TearDown to return to.
    void SetUp() override {
        char name[] = "/tmp/zt-host-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        ASSERT_EQ(getcwd(oldCwd, sizeof oldCwd), oldCwd);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    // Permissions are restored first because a test may leave the directory at 0500, and rm -rf
    // could not then empty it. The directory is also left before it is removed.
    void TearDown() override {
        chmod(dir.c_str(), 0700);
        ASSERT_EQ(chdir(oldCwd), 0);
        std::string cleanup = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(cleanup.c_str()), 0);
    }
    std::string ReadStateBytes() {
        std::ifstream in(".tarvikstate", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    QvGlfwGame host;
    std::string dir;
    char oldCwd[4096];
};

TEST_F(StateFileTest, MissingStateLoadsAsEmpty) { EXPECT_EQ(host.LoadState(), u""); }

// é becomes 2 UTF-8 bytes and € becomes 3, and both decode back.
TEST_F(StateFileTest, TextAbove127RoundTripsAsUtf8) {
    String text = u"1|2|caf\u00E9|\u20AC|";
    EXPECT_EQ(host.SaveState(text), 0);
    EXPECT_EQ(ReadStateBytes(), "1|2|caf\xC3\xA9|\xE2\x82\xAC|");
    EXPECT_EQ(host.LoadState(), text);
}

TEST_F(StateFileTest, SaveReplacesTheWholeFileAndLeavesNoTemporaries) {
    ASSERT_EQ(host.SaveState(u"a long first text"), 0);
    ASSERT_EQ(host.SaveState(u"short"), 0);
    EXPECT_EQ(ReadStateBytes(), "short");
    // ls -A counts dotfiles too, so exactly one entry means only .tarvikstate is left.
    EXPECT_EQ(system("test $(ls -A | wc -l) -eq 1"), 0);
}

// A save killed before its rename leaves a temporary file; the next good save
// removes those older than a minute and nothing else.
TEST_F(StateFileTest, SaveRemovesStaleTemporariesOfKilledSaves) {
    struct Leftover {
        const char* name;
        int ageSeconds;
        bool removed;
    };
    // A name counts as a temporary when ".tarvikstate." is followed by six letters or digits. So
    // "abc" (3), "abcdefg" (7), a '-' or another prefix keeps a file. 61 seconds is past the
    // minute; 5 seconds is not.
    const Leftover leftovers[] = {
        {".tarvikstate.a1B2c3", 3600, true},    // a save killed an hour ago
        {".tarvikstate.Zz9Yy8", 61, true},
        {".tarvikstate.q7W8e9", 5, false},      // another copy may be saving now
        {".tarvikstate.abc", 3600, false},      // not a temporary name
        {".tarvikstate.abcdefg", 3600, false},
        {".tarvikstate.ab-def", 3600, false},
        {"notes.a1B2c3", 3600, false},
    };
    for (const Leftover& leftover : leftovers) {
        FILE* file = fopen(leftover.name, "wb");
        ASSERT_NE(file, nullptr);
        fputs("half a save", file);
        fclose(file);
        // times[0] is the access time and times[1] the modification time, and both are set back by
        // the same age.
        struct timeval times[2];
        gettimeofday(&times[0], nullptr);
        times[0].tv_sec -= leftover.ageSeconds;
        times[1] = times[0];
        ASSERT_EQ(utimes(leftover.name, times), 0);
    }
    ASSERT_EQ(host.SaveState(u"scores"), 0);
    for (const Leftover& leftover : leftovers) {
        EXPECT_EQ(access(leftover.name, F_OK) != 0, leftover.removed) << leftover.name;
    }
    EXPECT_EQ(ReadStateBytes(), "scores");
}

TEST_F(StateFileTest, FailedSaveLeavesTheOldFileIntact) {
    ASSERT_EQ(host.SaveState(u"old scores"), 0);
    if (geteuid() == 0) {
        // root ignores directory permissions; use a directory where the temp can't be made
        ASSERT_EQ(chdir("/proc"), 0);
        EXPECT_EQ(host.SaveState(u"new"), -1);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    } else {
        // At 0500 the directory allows reading and entering only, so no temporary can be created
        // beside the state file.
        ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
        EXPECT_EQ(host.SaveState(u"new"), -1);
        ASSERT_EQ(chmod(dir.c_str(), 0700), 0);
    }
    EXPECT_EQ(ReadStateBytes(), "old scores");
}

TEST_F(StateFileTest, ShortWriteReportsMinusTwoAndKeepsTheOldFile) {
    ASSERT_EQ(host.SaveState(u"old scores"), 0);
    // A 1-byte file-size limit makes the write come up short. It would cut a
    // printed file short too, so what the save prints comes through a pipe.
    int printed[2];
    ASSERT_EQ(pipe(printed), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(printed[1], STDOUT_FILENO);
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which would kill the child by default.
        // Ignored, it lets the write fail with "File too large" instead. The child exits with 0
        // only when SaveState returned -2.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {1, 1};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(host.SaveState(u"much longer new text") == -2 ? 0 : 1);
    }
    // The parent closes its copy of the write end so that read sees end of file once the child
    // exits, even when the child printed nothing.
    close(printed[1]);
    char buffer[512] = {};
    ssize_t length = read(printed[0], buffer, sizeof buffer - 1);
    close(printed[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadStateBytes(), "old scores");
    EXPECT_EQ(system("test $(ls -A | wc -l) -eq 1"), 0);
    // The path is absolute here, unlike the "./" form printed when the working directory is gone.
    EXPECT_EQ(std::string(buffer, length > 0 ? length : 0),
              "Cannot save settings and scores to " + dir + "/.tarvikstate: File too large\n");
}

// A game that cannot save says so once, with the place and the reason, and goes on.
TEST_F(StateFileTest, FailedSavesPrintOneLineARun) {
    std::string gone = dir + "/gone";
    ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
    ASSERT_EQ(chdir(gone.c_str()), 0);
    // The working directory no longer exists, so creating any file in it fails with "No such file
    // or directory".
    ASSERT_EQ(rmdir(gone.c_str()), 0);  // even root cannot create a file here
    testing::internal::CaptureStdout();
    EXPECT_EQ(host.SaveState(u"scores"), -1);
    EXPECT_EQ(host.SaveState(u"scores"), -1);
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // Two failed saves print only one line.
    EXPECT_EQ(printed, "Cannot save settings and scores to ./.tarvikstate: No such file or directory\n");

    testing::internal::CaptureStdout();
    // Back in a directory that exists, the save works and prints nothing.
    EXPECT_EQ(host.SaveState(u"scores"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(StateFileTest, LoadStringReadsUtf16WithByteOrderMark) {
    FILE* file = fopen("text.txt", "wb");
    // FF FE, then 'h' and 'i' as little-endian 16-bit units.
    fwrite("\xFF\xFE" "h\0i\0", 1, 6, file);
    fclose(file);
    EXPECT_EQ(host.LoadString(u"./text.txt"), u"hi");
    EXPECT_EQ(host.LoadString(u"./missing.txt"), u"");
    auto bytes = host.LoadData(u"./text.txt");
    ASSERT_TRUE(bytes.has_value());
    // LoadData returns the raw bytes, BOM included, so 6 of them.
    EXPECT_EQ(bytes->size(), 6u);
    EXPECT_FALSE(host.LoadData(u"./missing.txt").has_value());
}

TEST(GetDate, FillsAtMostSevenFields) {
    QvGame host;
    // -1 marks the fields that were not touched.
    int date[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Given room for 9, only seven fields are filled: the seventh is 0 and the eighth keeps -1.
    // The second field must lie from 1 to 12.
    host.GetDate(date, 9);
    EXPECT_GE(date[0], 2024);
    EXPECT_GE(date[1], 1);
    EXPECT_LE(date[1], 12);
    EXPECT_EQ(date[6], 0);
    EXPECT_EQ(date[7], -1);
    int shortDate[2] = {-1, -1};
    // With a count of 1, only the first field is written.
    host.GetDate(shortDate, 1);
    EXPECT_EQ(shortDate[1], -1);
}

}  // namespace
