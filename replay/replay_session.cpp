#include "replay/replay_session.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/file_read.h"
#include "host/qv.h"

namespace {

std::vector<std::string> SortedEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// In one call: the digest mixes 8-byte words counted from the file's start.
void MixFile(uint64_t& hash, const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return;
    std::vector<unsigned char> bytes;
    ReadWholeFile(file, &bytes);  // what a failed read gave still counts, as it always has
    fclose(file);
    MixIntoDigest(hash, bytes.data(), bytes.size());
}

// Depth-limited so that a link loop cannot keep it walking.
void MixFolder(uint64_t& hash, const std::string& folder, const std::string& relative, int depth) {
    if (depth > 8) return;
    for (const std::string& name : SortedEntries(folder)) {
        std::string path = folder + "/" + name;
        std::string rel = relative.empty() ? name : relative + "/" + name;
        struct stat info;
        if (stat(path.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            MixFolder(hash, path, rel, depth + 1);
        } else if (S_ISREG(info.st_mode)) {
            MixIntoDigest(hash, rel.data(), rel.size() + 1);
            long long size = info.st_size;
            MixIntoDigest(hash, &size, sizeof size);
            MixFile(hash, path);
        }
    }
}

}  // namespace

void MixIntoDigest(uint64_t& hash, const void* bytes, size_t size) {
    constexpr uint64_t kFnvPrime = 1099511628211ull;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        memcpy(&word, p + i, 8);
        hash = (hash ^ word) * kFnvPrime;
    }
    for (; i < size; ++i) hash = (hash ^ p[i]) * kFnvPrime;
}

uint64_t DataFingerprint(const std::string& folder) {
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return 0;
    uint64_t hash = kDigestSeed;
    MixFolder(hash, folder, "", 0);
    return hash;
}

void SetQuitObserver(QuitObserver observer) { qvQuitObserver = observer; }
