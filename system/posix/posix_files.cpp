// The system's files on POSIX systems (Linux, and the browser through
// emscripten's POSIX layer): system/system_files.h. Compiled into
// zentrove_formats by cmake/desktop.cmake and cmake/web.cmake.
#include "system/system_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

namespace sysfiles {

FILE* Open(const std::string& path, const char* mode) { return fopen(path.c_str(), mode); }

int CreateForWriting(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); }

long WriteSome(int descriptor, const void* bytes, size_t size) { return write(descriptor, bytes, size); }

void CloseDescriptor(int descriptor) { close(descriptor); }

int DuplicateDescriptor(FILE* file) { return dup(fileno(file)); }

std::vector<unsigned char> ReadAgain(int descriptor, size_t size) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || static_cast<size_t>(status.st_size) != size) return {};
    std::vector<unsigned char> read(size);
    size_t filled = 0;
    while (filled < size) {
        const ssize_t got = pread(descriptor, read.data() + filled, size - filled, static_cast<off_t>(filled));
        if (got <= 0) return {};
        filled += static_cast<size_t>(got);
    }
    return read;
}

namespace {

// A write killed between making its temporary file and renaming it leaves
// "<file>.XXXXXX" behind. After a good write, such files older than a
// minute are removed; a younger one may belong to another copy of the game
// writing at this moment.
constexpr time_t kStaleTemporarySeconds = 60;

constexpr char kTemporarySuffix[] = ".XXXXXX";  // mkstemp's template

// "<name>." and six letters or digits, as mkstemp makes them.
bool IsTemporaryName(const std::string& name, const std::string& fileName) {
    const size_t suffixLength = sizeof kTemporarySuffix - 1;
    if (name.size() != fileName.size() + suffixLength || name.compare(0, fileName.size(), fileName) != 0) {
        return false;
    }
    if (name[fileName.size()] != '.') return false;
    for (size_t i = fileName.size() + 1; i < name.size(); ++i) {
        if (!isalnum(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

void RemoveStaleTemporaries(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    time_t now = time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, fileName)) continue;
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

}  // namespace

int WriteAtomically(const std::string& path, const std::string& bytes) {
    std::string tempPath = path + kTemporarySuffix;
    int fd = mkstemp(tempPath.data());
    if (fd < 0) return -1;
    fchmod(fd, 0644);
    bool written = WriteFully(fd, bytes) && fsync(fd) == 0;
    if (close(fd) != 0) written = false;
    if (!written) {
        RemoveKeepingErrno(tempPath);
        return -2;
    }
    if (rename(tempPath.c_str(), path.c_str()) != 0) {
        RemoveKeepingErrno(tempPath);
        return -1;
    }
    RemoveStaleTemporaries(path);
    return 0;
}

std::string AbsolutePath(const std::string& path) {
    char cwd[PATH_MAX];
    if (path.empty() || path[0] == '/' || !getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + (path.rfind("./", 0) == 0 ? path.substr(2) : path);
}

int SilenceStdout() {
    fflush(stdout);
    int savedStdout = dup(STDOUT_FILENO);
    int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull >= 0) dup2(devNull, STDOUT_FILENO), close(devNull);
    return savedStdout;
}

void RestoreStdout(int token) {
    fflush(stdout);
    if (token >= 0) dup2(token, STDOUT_FILENO), close(token);
}

std::string ExecutablePath() {
    std::string path(PATH_MAX, '\0');
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return std::string();
        if (static_cast<size_t>(n) < path.size()) {
            path.resize(static_cast<size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace sysfiles
