#include "replay/replay_session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "formats/file_read.h"
#include "system/system_files.h"
#include "host/qv.h"

namespace {

namespace fs = std::filesystem;

// UTF-8 both ways, whatever the system's own encoding of names (Windows'
// are wide characters; POSIX names are their bytes unchanged).
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string NameOf(const fs::path& path) {
    std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

std::vector<std::string> SortedEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(PathOf(folder), error), end; !error && entry != end; entry.increment(error)) {
        names.push_back(NameOf(entry->path()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// In one call: the digest mixes 8-byte words counted from the file's start.
void MixFile(uint64_t& hash, const std::string& path) {
    FILE* file = sysfiles::Open(path, "rb");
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
        std::error_code error;
        const fs::file_status status = fs::status(PathOf(path), error);  // links followed, as stat does
        if (error) continue;
        if (fs::is_directory(status)) {
            MixFolder(hash, path, rel, depth + 1);
        } else if (fs::is_regular_file(status)) {
            MixIntoDigest(hash, rel.data(), rel.size() + 1);
            long long size = static_cast<long long>(fs::file_size(PathOf(path), error));
            if (error) continue;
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
    std::error_code error;
    if (!fs::is_directory(PathOf(folder), error)) return 0;
    uint64_t hash = kDigestSeed;
    MixFolder(hash, folder, "", 0);
    return hash;
}

void SetQuitObserver(QuitObserver observer) { qvQuitObserver = observer; }
