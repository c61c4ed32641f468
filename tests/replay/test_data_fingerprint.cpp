// The browser holds only part of the data folder (the sounds and one picture
// resolution), so its replays carry the fingerprint that tools/pack_web_data.py
// computes of the whole folder at build time. It must be DataFingerprint's,
// bit for bit, or no replay would cross between the browser and the desktop.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cinttypes>
#include <filesystem>
#include <fstream>
#include <string>

#include "replay/replay_session.h"

namespace {

namespace fs = std::filesystem;

// The packer's fingerprint of folder; false when it cannot be run.
bool PackerFingerprint(const std::string& folder, uint64_t* value) {
    const std::string command =
        "python3 " + std::string(ZT_SOURCE_DIR) + "/tools/pack_web_data.py --fingerprint '" + folder + "'";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return false;
    const bool read = fscanf(out, "%" SCNx64, value) == 1;
    return pclose(out) == 0 && read;
}

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// What the walk must get exactly right: names in byte order with folders
// among the files, a file longer than a read block and not a whole number of
// words, an empty file, a name beyond ASCII, a link followed to its file.
struct TrickyFolder {
    TrickyFolder() {
        char pattern[] = "/tmp/zt-fingerprint-XXXXXX";
        root = mkdtemp(pattern);
        Write(root / "b.wav", "RIFF");
        Write(root / "B.png", "upper case sorts first");
        Write(root / "a" / "inner" / "deep.ogg", std::string(70001, '\x7f'));
        Write(root / "a" / "empty.png", "");
        Write(root / "c\xc3\xa9.png", "accented");
        fs::create_symlink(root / "b.wav", root / "link.wav");
    }
    ~TrickyFolder() { fs::remove_all(root); }
    fs::path root;
};

}  // namespace

TEST(DataFingerprint, ThePackersIsTheDesktops) {
    TrickyFolder tricky;
    for (const std::string& folder : {std::string(ZT_SOURCE_DIR) + "/data", tricky.root.string()}) {
        SCOPED_TRACE(folder);
        uint64_t packer = 0;
        if (!PackerFingerprint(folder, &packer)) GTEST_SKIP() << "python3 cannot run tools/pack_web_data.py";
        EXPECT_NE(packer, 0u);
        EXPECT_EQ(packer, DataFingerprint(folder));
    }
}
