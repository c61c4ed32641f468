// The Windows platform's own parts, under Wine: UTF-8 and wide paths, the
// folder of the state file, the files of system/system_files.h with
// non-ASCII names (a user name like "Jürgen" or "Дарья"), the state's
// replace and the fatal-error names.
#include "platforms/windows/windows_api.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "system/system_files.h"
#include "platforms/windows/windows_host.h"

namespace {

// Each sample has to come back unchanged from UTF-8 to wide and back again, including the empty
// string and a four-byte sequence that lies outside the 16-bit range.
TEST(WindowsText, RoundTripsEveryPlane) {
    const std::string samples[] = {"", "plain", "J\xC3\xBCrgen", "\xD0\x94\xD0\xB0\xD1\x80\xD1\x8C\xD1\x8F",
                                   "\xE6\x9D\xB1\xE4\xBA\xAC", "\xF0\x9F\x8E\xAE"};
    for (const std::string& text : samples) EXPECT_EQ(Utf8FromWide(WideFromUtf8(text)), text);
    EXPECT_EQ(WideFromUtf8("J\xC3\xBCrgen"), L"J\u00FCrgen");
    EXPECT_EQ(WideFromUtf8("\xF0\x9F\x8E\xAE").size(), 2u);  // a surrogate pair
}

// Each row gives APPDATA, the known Roaming folder, and the expected result; an empty expected
// value means neither input is usable.
TEST(WindowsPaths, StateFolderRule) {
    struct Case {
        const wchar_t* appData;
        const wchar_t* roaming;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\Users\\J\u00FCrgen\\AppData\\Roaming", L"D:\\other", L"C:\\Users\\J\u00FCrgen\\AppData\\Roaming\\Zentrove"},
        {L"C:\\Users\\x\\AppData\\Roaming\\", L"", L"C:\\Users\\x\\AppData\\Roaming\\Zentrove"},  // a trailing separator
        {L"\\\\server\\home\\x", L"", L"\\\\server\\home\\x\\Zentrove"},                          // a network share
        {L"E:/games", L"", L"E:/games\\Zentrove"},
        {L"", L"C:\\Roaming", L"C:\\Roaming\\Zentrove"},          // APPDATA unset: the known folder
        {L"relative\\dir", L"C:\\Roaming", L"C:\\Roaming\\Zentrove"},  // relative: ignored
        {L"C:", L"C:\\Roaming", L"C:\\Roaming\\Zentrove"},       // a drive's working folder is not absolute
        {L"\\rooted", L"", L""},                                  // no drive: neither is absolute
        {L"", L"", L""},
        {L"C:\\", L"", L"C:\\Zentrove"},
    };
    // The UTF-8 form of appData is streamed into a failure message so that the failing row can be
    // identified.
    for (const Case& c : cases) {
        EXPECT_EQ(StateFolder(c.appData, c.roaming), c.folder) << Utf8FromWide(c.appData);
    }
}

// Windows exception codes map to the Linux signal texts; the stack overflow shares the
// access-violation text, and a code outside the table gives "Unknown signal".
TEST(WindowsProcess, FatalErrorNamesAreLinuxSignals) {
    EXPECT_STREQ(FatalErrorName(EXCEPTION_ACCESS_VIOLATION), "Memory access violation");
    EXPECT_STREQ(FatalErrorName(EXCEPTION_STACK_OVERFLOW), "Memory access violation");
    EXPECT_STREQ(FatalErrorName(EXCEPTION_ILLEGAL_INSTRUCTION), "Illegal instruction");
    EXPECT_STREQ(FatalErrorName(EXCEPTION_INT_DIVIDE_BY_ZERO), "Floating point exception");
    EXPECT_STREQ(FatalErrorName(EXCEPTION_BREAKPOINT), "Unknown signal");
}

// A folder of its own under the temporary folder, with a non-ASCII name.
class WindowsFiles : public ::testing::Test {
protected:
    // GetTempPathW returns the path with a trailing separator, so the name is appended directly;
    // the process id keeps concurrent runs out of each other's folders.
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = Utf8FromWide(temp) + "zt-J\xC3\xBCrgen-\xD0\x94\xD0\xB0\xD1\x80\xD1\x8C\xD1\x8F-" +
                 std::to_string(GetCurrentProcessId());
        CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr);
    }
    // Deletes every entry as a file, then removes the folder; the tests create no subfolders, so
    // this empties it.
    void TearDown() override {
        WIN32_FIND_DATAW entry;
        std::wstring wide = WideFromUtf8(folder);
        HANDLE find = FindFirstFileW((wide + L"\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do DeleteFileW((wide + L"\\" + entry.cFileName).c_str());
            while (FindNextFileW(find, &entry));
            FindClose(find);
        }
        RemoveDirectoryW(wide.c_str());
    }
    // Reads through sysfiles::Open so that the UTF-8 path handling is used; "<missing>" tells an
    // absent file apart from an empty one.
    std::string Read(const std::string& path) {
        FILE* file = sysfiles::Open(path, "rb");
        if (!file) return "<missing>";
        std::string bytes;
        char block[256];
        size_t n;
        while ((n = fread(block, 1, sizeof block, file)) > 0) bytes.append(block, n);
        fclose(file);
        return bytes;
    }
    int CountFiles() {
        WIN32_FIND_DATAW entry;
        HANDLE find = FindFirstFileW((WideFromUtf8(folder) + L"\\*").c_str(), &entry);
        int count = 0;
        if (find == INVALID_HANDLE_VALUE) return 0;
        // Directory entries, "." and ".." among them, are not counted, so only real files are.
        do count += (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
        while (FindNextFileW(find, &entry));
        FindClose(find);
        return count;
    }
    std::string folder;
};

TEST_F(WindowsFiles, ReplaceWritesBytesExactlyAndLeavesNoTemporary) {
    const std::string path = folder + "/.tarvikstate";
    const std::string first = "a\nb\r\n\x00\xC3\xBC";
    ASSERT_EQ(sysfiles::WriteAtomically(path, first), 0);
    EXPECT_EQ(Read(path), first);  // binary: no \r added, the NUL kept
    ASSERT_EQ(sysfiles::WriteAtomically(path, "second"), 0);
    EXPECT_EQ(Read(path), "second");
    // Two replacements leaving a single file show that no temporary stayed behind.
    EXPECT_EQ(CountFiles(), 1);
}

// A file another handle holds open may not be replaceable (Wine refuses,
// as Windows does for handles without delete sharing): either way nothing
// is damaged -- the path holds the old or the new bytes whole, no temporary
// is left, and the kept handle still reads the old file.
TEST_F(WindowsFiles, ReplaceWhileTheOldFileIsOpenForReading) {
    const std::string path = folder + "/picture.png";
    ASSERT_EQ(sysfiles::WriteAtomically(path, "old bytes"), 0);
    FILE* kept = sysfiles::Open(path, "rb");
    ASSERT_NE(kept, nullptr);
    // The duplicated descriptor keeps the old file open after fclose, so the replacement happens
    // while another handle is still held.
    int descriptor = sysfiles::DuplicateDescriptor(kept);
    fclose(kept);
    ASSERT_GE(descriptor, 0);
    const int result = sysfiles::WriteAtomically(path, "new");
    // Both outcomes are accepted, but each has to leave one whole version at the path.
    if (result == 0) {
        EXPECT_EQ(Read(path), "new");
    } else {
        EXPECT_EQ(result, -1);
        EXPECT_STREQ(strerror(errno), "Permission denied");
        EXPECT_EQ(Read(path), "old bytes");
    }
    EXPECT_EQ(CountFiles(), 1);
    // 9 is the length of "old bytes".
    std::vector<unsigned char> again = sysfiles::ReadAgain(descriptor, 9);
    EXPECT_EQ(std::string(again.begin(), again.end()), "old bytes");
    EXPECT_TRUE(sysfiles::ReadAgain(descriptor, 3).empty());  // a size that is not the kept file's
    sysfiles::CloseDescriptor(descriptor);
}

TEST_F(WindowsFiles, FailuresGiveLinuxReasons) {
    // errno is cleared so that the check sees only the value set by this call.
    errno = 0;
    EXPECT_EQ(sysfiles::WriteAtomically(folder + "/missing/.tarvikstate", "x"), -1);
    EXPECT_STREQ(strerror(errno), "No such file or directory");
    errno = 0;
    EXPECT_EQ(sysfiles::Open(folder + "/none.png", "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(WindowsFiles, StaleTemporariesGoYoungOnesStay) {
    const std::string path = folder + "/.tarvikstate";
    // The name, the age given to the file through its last-write time, and whether the save is
    // expected to remove it.
    struct Temporary {
        const char* name;
        int ageSeconds;
        bool removed;
    } temporaries[] = {
        {".tarvikstate.a1B2c3", 3600, true},
        {".tarvikstate.q7W8e9", 5, false},
        {".tarvikstate.abc", 3600, false},
        {".tarvikstate.ab-def", 3600, false},
    };
    for (const Temporary& t : temporaries) {
        HANDLE file = CreateFileW(WideFromUtf8(folder + "/" + t.name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
        // FILETIME counts 100 ns units, so 3600 s subtracts 36,000,000,000.
        time.QuadPart -= static_cast<ULONGLONG>(t.ageSeconds) * 10000000ull;
        FILETIME then{time.LowPart, time.HighPart};
        SetFileTime(file, nullptr, nullptr, &then);
        CloseHandle(file);
    }
    // Removing stale temporaries happens as part of this save.
    ASSERT_EQ(sysfiles::WriteAtomically(path, "saved"), 0);
    for (const Temporary& t : temporaries) {
        // A removed temporary reads back as "<missing>".
        EXPECT_EQ(Read(folder + "/" + t.name) == "<missing>", t.removed) << t.name;
    }
}

TEST_F(WindowsFiles, ReplayFilesAndPathsWithNonAsciiNames) {
    const std::string path = folder + "/run-\xC3\xBC.ztr";
    int descriptor = sysfiles::CreateForWriting(path);
    ASSERT_GE(descriptor, 0);
    EXPECT_EQ(sysfiles::WriteSome(descriptor, "ZTR\n", 4), 4);
    sysfiles::CloseDescriptor(descriptor);
    EXPECT_EQ(Read(path), "ZTR\n");
    // A path that is already absolute has to come back unchanged.
    EXPECT_EQ(sysfiles::AbsolutePath(path), path);
    std::string exe = sysfiles::ExecutablePath();
    EXPECT_NE(exe.find("zentrove_windows_tests.exe"), std::string::npos) << exe;
    // The executable path is expected to use forward slashes only.
    EXPECT_EQ(exe.find('\\'), std::string::npos) << exe;
}

}  // namespace
