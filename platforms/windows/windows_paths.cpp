// The Windows host's paths: UTF-8 and wide text, and where the state file
// lives (%APPDATA%\Zentrove\.tarvikstate).
#include "platforms/windows/windows_api.h"
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "platforms/windows/windows_host.h"

std::wstring WideFromUtf8(std::string_view text) {
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

bool IsAbsoluteWindowsPath(std::wstring_view path) {
    auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    if (path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
        path[1] == L':' && separator(path[2])) {
        return true;
    }
    return path.size() >= 3 && separator(path[0]) && separator(path[1]) && !separator(path[2]);
}

std::wstring StateFolder(std::wstring_view appData, std::wstring_view roaming) {
    std::wstring_view base = IsAbsoluteWindowsPath(appData) ? appData : roaming;
    if (!IsAbsoluteWindowsPath(base)) return std::wstring();
    while (base.size() > 3 && (base.back() == L'\\' || base.back() == L'/')) base.remove_suffix(1);
    std::wstring folder(base);
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    return folder + L"Zentrove";
}

namespace {

std::wstring Environment(const wchar_t* name) {
    DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0) return std::wstring();
    std::wstring value(n, L'\0');
    n = GetEnvironmentVariableW(name, value.data(), n);
    value.resize(n);
    return value;
}

std::wstring RoamingFolder() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path) == S_OK) folder = path;
    CoTaskMemFree(path);
    return folder;
}

String ToString(const std::wstring& wide) { return String(wide.begin(), wide.end()); }

}  // namespace

String QvWindowsGame::PathToFilePath(const String& path) {
    if (path == kStateFilePath) return StatePath();
    return QvTarvikGame::PathToFilePath(path);
}

// Found once: the folder made when missing (a folder that cannot be made
// makes the saves fail with the system's reason, as a read-only one does),
// and a .tarvikstate beside the program, where older copies kept it, moved
// in when the folder has none yet.
String QvWindowsGame::StatePath() {
    if (!statePath.empty()) return statePath;
    const std::wstring folder = StateFolder(Environment(L"APPDATA"), RoamingFolder());
    if (folder.empty()) return statePath = kStateFilePath;
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring target = folder + L"\\.tarvikstate";
    QvTarvikGame::PathToFilePath(u"tarvik://data/");  // finds exeFolder
    const std::wstring beside = std::wstring(exeFolder.begin(), exeFolder.end()) + L"\\.tarvikstate";
    MoveFileExW(beside.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED);
    return statePath = ToString(target);
}
