// The system's files on Windows (system/system_files.h): UTF-8 paths turned
// into wide-character ones for the wide API, so any user name or folder
// works; the state's replace through a flushed temporary file and
// MoveFileExW. Compiled into zentrove_formats by cmake/windows.cmake, so it
// sees only formats/ and the system.
#include "system/system_files.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cwctype>
#include <random>

namespace sysfiles {

namespace {

// Gives sysfiles its Windows behaviour: UTF-8 paths become wide-character ones, and Win32 error
// codes become the POSIX errno values that callers print. Read-only opens go through CreateFileW
// with full sharing and are wrapped into CRT descriptors and FILE streams. WriteAtomically writes
// a randomly named temporary made with CREATE_NEW, flushes it, and moves it over the target. Only
// after a successful move does it delete temporaries of that target older than sixty seconds.
// ErrnoOf must be fed the GetLastError value taken right after the failing call, before any other
// API call can overwrite it.
std::wstring Wide(const std::string& text) {
    // The first call, with no buffer, returns the length needed; the second fills a string of
    // exactly that length, so the result has no terminator inside.
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n, nullptr, nullptr);
    return text;
}

// The errno a POSIX system gives for the same failure, so the lines the
// player reads ("Permission denied", "No space left on device") are Linux's.
int ErrnoOf(DWORD error) {
    // Any code not listed falls to EIO, so every failure still yields some errno.
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT: return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_DIRECTORY: return ENOTDIR;
        default: return EIO;
    }
}

void SetErrnoFromLastError() { errno = ErrnoOf(GetLastError()); }

bool Absolute(const std::string& path) {
    // Two leading separators of either kind, as in a network path, count as absolute.
    if (path.size() >= 2 && (path[0] == '/' || path[0] == '\\') && (path[1] == '/' || path[1] == '\\')) return true;
    // Only a drive letter followed by a separator counts; "C:foo" is relative to that drive and
    // goes on to GetFullPathNameW.
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
           (path[2] == '/' || path[2] == '\\');
}

}  // namespace

// Files read are opened sharing reading, writing and deleting, as POSIX
// files are: a picture the game keeps open can still be replaced.
FILE* Open(const std::string& path, const char* mode) {
    const std::string how = mode;
    // Writing and appending modes keep _wfopen's default sharing; only plain reads get the wider
    // sharing below.
    if (how != "r" && how != "rb") return _wfopen(Wide(path).c_str(), Wide(how).c_str());
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        SetErrnoFromLastError();
        return nullptr;
    }
    // A folder opens as a file on POSIX and fails to read; Windows refuses to open it.
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | (how == "rb" ? _O_BINARY : _O_TEXT));
    // On success _open_osfhandle owns the handle, so the handle is closed here only when wrapping
    // failed; after that, closing the descriptor closes the handle.
    if (descriptor < 0) {
        CloseHandle(file);
        return nullptr;
    }
    FILE* stream = _fdopen(descriptor, mode);
    if (!stream) _close(descriptor);
    return stream;
}

int CreateForWriting(const std::string& path) {
    return _wopen(Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

long WriteSome(int descriptor, const void* bytes, size_t size) {
    // _write takes an unsigned count and returns int, so one call is capped at INT_MAX bytes and
    // callers loop over the rest.
    return _write(descriptor, bytes, static_cast<unsigned>(size > INT_MAX ? INT_MAX : size));
}

void CloseDescriptor(int descriptor) { _close(descriptor); }

int DuplicateDescriptor(FILE* file) { return _dup(_fileno(file)); }

std::vector<unsigned char> ReadAgain(int descriptor, size_t size) {
    HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    LARGE_INTEGER length;
    // A file whose size changed since it was written yields nothing, as on POSIX.
    if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &length) || static_cast<size_t>(length.QuadPart) != size) {
        return {};
    }
    std::vector<unsigned char> read(size);
    size_t filled = 0;
    while (filled < size) {
        // Positioned reads, as pread: the descriptor's own position is nobody's.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(filled);
        // The 64-bit offset is split across two DWORDs: an offset of 5 GiB gives OffsetHigh 1 and
        // Offset 1073741824.
        at.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(filled) >> 32);
        DWORD got = 0;
        // Each read asks for at most 1 GiB so the count fits a DWORD; a read of 0 bytes means the
        // file ended early, which also yields nothing.
        const DWORD want = static_cast<DWORD>(size - filled > 1u << 30 ? 1u << 30 : size - filled);
        if (!ReadFile(file, read.data() + filled, want, &got, &at) || got == 0) return {};
        filled += got;
    }
    return read;
}

namespace {

constexpr ULONGLONG kStaleTemporarySeconds = 60;
constexpr size_t kTemporaryLetters = 6;  // "<name>.XXXXXX", as mkstemp makes them on POSIX

bool IsTemporaryName(const std::wstring& name, const std::wstring& fileName) {
    if (name.size() != fileName.size() + 1 + kTemporaryLetters || name.compare(0, fileName.size(), fileName) != 0) {
        return false;
    }
    if (name[fileName.size()] != L'.') return false;
    for (size_t i = fileName.size() + 1; i < name.size(); ++i) {
        // Letters above 127 are refused even where iswalnum accepts them, keeping to the ASCII
        // letters and digits CreateTemporary draws from.
        if (name[i] > 127 || !std::iswalnum(name[i])) return false;
    }
    return true;
}

ULONGLONG Seconds(const FILETIME& time) {
    // FILETIME counts 100-nanosecond ticks, so dividing by ten million gives whole seconds; now
    // and the write time share one epoch, so only their difference matters.
    return ((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 10000000ull;
}

void RemoveStaleTemporaries(const std::wstring& folder, const std::wstring& fileName) {
    WIN32_FIND_DATAW entry;
    // The wildcard only narrows the listing to names starting with "<name>."; IsTemporaryName
    // still checks the exact shape.
    HANDLE find = FindFirstFileW((folder + fileName + L".*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    FILETIME nowTime;
    GetSystemTimeAsFileTime(&nowTime);
    const ULONGLONG now = Seconds(nowTime);
    do {
        if (!IsTemporaryName(entry.cFileName, fileName)) continue;
        // Folders and reparse points are skipped, so only plain files are ever deleted.
        if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        if (now - Seconds(entry.ftLastWriteTime) < kStaleTemporarySeconds) continue;
        DeleteFileW((folder + entry.cFileName).c_str());
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}

// A new temporary "<path>.XXXXXX", made here and only here (CREATE_NEW).
HANDLE CreateTemporary(const std::wstring& path, std::wstring* tempPath) {
    static const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 draw(seed());
    // Only a name collision leads to another draw, up to 100 of them; any other failure returns at
    // once with its last error still set for WriteAtomically.
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tempPath = path + L".";
        for (size_t i = 0; i < kTemporaryLetters; ++i) tempPath->push_back(kLetters[draw() % 62]);
        // A share mode of 0 keeps every other opener out while the temporary is being written.
        HANDLE file = CreateFileW(tempPath->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteFully(HANDLE file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD wrote = 0;
        const DWORD want = static_cast<DWORD>(bytes.size() - done > 1u << 30 ? 1u << 30 : bytes.size() - done);
        if (!WriteFile(file, bytes.data() + done, want, &wrote, nullptr) || wrote == 0) return false;
        done += wrote;
    }
    return true;
}

}  // namespace

int WriteAtomically(const std::string& path, const std::string& bytes) {
    const std::wstring target = Wide(path);
    std::wstring tempPath;
    HANDLE file = CreateTemporary(target, &tempPath);
    if (file == INVALID_HANDLE_VALUE) {
        SetErrnoFromLastError();
        return -1;
    }
    bool written = WriteFully(file, bytes) && FlushFileBuffers(file);
    // The error is captured before CloseHandle, which may change it; it is only used when the
    // write failed.
    const DWORD writeError = GetLastError();
    CloseHandle(file);
    if (!written) {
        DeleteFileW(tempPath.c_str());
        errno = ErrnoOf(writeError);
        return -2;
    }
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move itself has reached the disk.
    if (!MoveFileExW(tempPath.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD moveError = GetLastError();
        DeleteFileW(tempPath.c_str());
        errno = ErrnoOf(moveError);
        return -1;
    }
    const size_t slash = target.find_last_of(L"/\\");
    const std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
    RemoveStaleTemporaries(folder, slash == std::wstring::npos ? target : target.substr(slash + 1));
    return 0;
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || Absolute(path)) return path;
    const std::wstring relative = Wide(path);
    // The sizing call counts the terminator, while the filling call returns the length without it,
    // so the resize trims that terminator.
    DWORD n = GetFullPathNameW(relative.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(relative.c_str(), n, full.data(), nullptr);
    full.resize(n);
    return Utf8(full);
}

int SilenceStdout() {
    fflush(stdout);
    int savedStdout = _dup(_fileno(stdout));
    int nowhere = _open("NUL", _O_WRONLY | _O_NOINHERIT);
    // Standard output's descriptor now points at NUL; the extra descriptor is closed because the
    // duplicate keeps NUL open.
    if (nowhere >= 0) _dup2(nowhere, _fileno(stdout)), _close(nowhere);
    return savedStdout;
}

void RestoreStdout(int token) {
    fflush(stdout);
    // A token of -1, from a failed _dup, leaves standard output where it is.
    if (token >= 0) _dup2(token, _fileno(stdout)), _close(token);
}

// With '/' between folders: the framework joins its paths with '/', which
// the wide API reads as Windows' own separator.
std::string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return std::string();
        // A result equal to the buffer size may be a truncated path, so the buffer doubles (260,
        // 520, 1040...) until the path fits with room to spare.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::string utf8 = Utf8(path);
    // Backslashes are rewritten byte by byte; in UTF-8 that byte never occurs inside a multi-byte
    // character, so no other character is touched.
    for (char& c : utf8)
        if (c == '\\') c = '/';
    return utf8;
}

}  // namespace sysfiles
