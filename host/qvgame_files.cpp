// QvGame's files: opening a framework path, whole files as bytes or text,
// pictures and sounds decoded, and the saved state written so that a crash
// mid-save never leaves a truncated file.
#include "host/qvgame.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "formats/file_read.h"
#include "formats/image_decode.h"
#include "formats/sound_decode.h"
#include "host/text_codec.h"

FILE* QvGame::OpenFile(const String& path, const String& mode) {
    String filePath = PathToFilePath(path);
    if (filePath.empty()) return nullptr;
    return fopen(ToUtf8(filePath).c_str(), ToUtf8(mode).c_str());
}

namespace {

std::string EncodeState(const String& text) { return ToUtf8(text); }

// A save killed between making its temporary file and renaming it leaves
// "<state file>.XXXXXX" behind. After a good save, such files older than a
// minute are removed; a younger one may belong to another copy of the game
// saving at this moment.
constexpr time_t kStaleTemporarySeconds = 60;

constexpr char kTemporarySuffix[] = ".XXXXXX";  // mkstemp's template

// "<state name>." and six letters or digits, as mkstemp makes them.
bool IsStateTemporaryName(const std::string& name, const std::string& stateName) {
    const size_t suffixLength = sizeof kTemporarySuffix - 1;
    if (name.size() != stateName.size() + suffixLength || name.compare(0, stateName.size(), stateName) != 0) {
        return false;
    }
    if (name[stateName.size()] != '.') return false;
    for (size_t i = stateName.size() + 1; i < name.size(); ++i) {
        if (!isalnum(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

void RemoveStaleTemporaries(const std::string& statePath) {
    size_t slash = statePath.rfind('/');
    std::string folder = slash == std::string::npos ? "." : statePath.substr(0, slash + 1);
    std::string stateName = slash == std::string::npos ? statePath : statePath.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    time_t now = time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        if (!IsStateTemporaryName(entry->d_name, stateName)) continue;
        struct stat info;
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || now - info.st_mtime < kStaleTemporarySeconds) continue;
        unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

bool WriteFully(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Removes a file without losing the errno that explains why it had to go.
void RemoveKeepingErrno(const std::string& path) {
    int error = errno;
    unlink(path.c_str());
    errno = error;
}

// The state is written to a temporary file beside the real one, flushed to
// disk and renamed over it: a crash, a kill or a full disk mid-save leaves the
// previous file whole instead of a truncated one. Returns 0, -1 when the file
// could not be made or -2 when it could not be written, errno telling why.
int WriteStateFile(const std::string& targetPath, const String& text) {
    std::string tempPath = targetPath + kTemporarySuffix;
    int fd = mkstemp(tempPath.data());
    if (fd < 0) return -1;
    fchmod(fd, 0644);
    bool written = WriteFully(fd, EncodeState(text)) && fsync(fd) == 0;
    if (close(fd) != 0) written = false;
    if (!written) {
        RemoveKeepingErrno(tempPath);
        return -2;
    }
    if (rename(tempPath.c_str(), targetPath.c_str()) != 0) {
        RemoveKeepingErrno(tempPath);
        return -1;
    }
    RemoveStaleTemporaries(targetPath);
    return 0;
}

// The state path as the player would look for it: relative paths joined to
// the working directory when that can still be named.
std::string PathForMessage(const std::string& path) {
    char cwd[PATH_MAX];
    if (path.empty() || path[0] == '/' || !getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + (path.rfind("./", 0) == 0 ? path.substr(2) : path);
}

}  // namespace

std::optional<std::vector<unsigned char>> QvGame::LoadData(const String& path) {
    FILE* file = OpenFile(path, u"rb");
    if (!file) return std::nullopt;
    std::vector<unsigned char> bytes;
    ReadWholeFile(file, &bytes);  // a read error leaves what came before it, for the decoder to judge
    fclose(file);
    return bytes;
}

KeptFile QvGame::LoadKeptData(const String& path, std::vector<unsigned char>* bytes) {
    FILE* file = OpenFile(path, u"rb");
    if (!file) return KeptFile();
    ReadWholeFile(file, bytes);
    KeptFile kept = KeptFile::OfOpenFile(file, bytes->size());
    if (kept.empty()) kept = KeptFile(*bytes);  // no descriptor to spare: the bytes, then
    fclose(file);
    return kept;
}

String QvGame::LoadString(const String& path) {
    auto bytes = LoadData(path);
    if (!bytes) return String();
    return DecodeText(bytes->data(), bytes->size());
}

int QvGame::SaveState(const String& text) {
    String target = PathToFilePath(kStateFilePath);
    if (target.empty()) return -1;
    std::string targetPath = ToUtf8(target);
    int result = WriteStateFile(targetPath, text);
    if (result != 0) ReportSaveFailure(targetPath, errno);
    return result;
}

// A game that cannot save fails the same way on every later save, so one
// line a run says it; the game goes on without saving.
void QvGame::ReportSaveFailure(const std::string& path, int error) {
    if (saveFailureReported) return;
    saveFailureReported = true;
    qvPrint(FromUtf8("Cannot save settings and scores to " + PathForMessage(path) + ": " + strerror(error)));
}

String QvGame::LoadState() { return LoadString(kStateFilePath); }

unsigned char* QvGame::DecodeImageData(const String& /*path*/, const std::vector<unsigned char>& bytes, int* width,
                                       int* height, int* depth) {
    return DecodeImageBytes(bytes.data(), bytes.size(), width, height, depth);
}

bool QvGame::LoadAudioInto(const String& path, SoundSink& sink) {
    FILE* file = OpenFile(path, u"rb");
    if (!file) return false;
    String lower = path;
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    auto endsWith = [&](std::u16string_view suffix) {
        return lower.size() >= suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    bool decoded = false;
    if (endsWith(u".wav")) {
        decoded = DecodeWAV(file, sink);
    } else if (endsWith(u".ogg")) {
        decoded = DecodeOGG(file, sink);
    }
    fclose(file);
    return decoded;
}

unsigned char* QvGame::LoadAudioData(const String& path, int* length, int* channels, int* bytesPerSample,
                                     int* rate) {
    MallocSoundSink sink;
    if (!LoadAudioInto(path, sink)) return nullptr;
    return sink.Take(length, channels, bytesPerSample, rate);
}
