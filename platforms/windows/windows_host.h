// The Windows desktop's platform: what the GLFW host leaves to the system it
// runs on. Linked beside platforms/glfw into the Windows program, it defines
// QvTarvikGame's start-up (MainWith) and OpenUrl, and the host class that
// keeps the state file in the player's own folder.
//
// Start-up: windows_entry.cpp's wmain passes the command line on in UTF-8
// and writes to the console it was started from; MainWith answers the
// command line, installs the fatal-error filter, GLFW's joysticks as the
// pads, then the shared GLFW start-up (glfw_start.h).
#pragma once

#include <string>
#include <string_view>

#include "platforms/glfw/qvglfwgame.h"

// Between UTF-8 and the wide characters of Windows' API.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// "C:\..." or "\\server\...": a path that names one folder wherever the
// program runs.
bool IsAbsoluteWindowsPath(std::wstring_view path);

// The folder that keeps settings and scores, as Windows' programs keep
// theirs: <appData>\Zentrove, appData being the APPDATA variable when it
// names an absolute folder, else the system's roaming application data
// folder (roaming). Empty when neither is absolute: the state file then
// stays in the working folder, as on Linux.
std::wstring StateFolder(std::wstring_view appData, std::wstring_view roaming);

// The host of the Windows program: the state file in StateFolder, a
// .tarvikstate beside the program from an older copy moved there once.
class QvWindowsGame : public QvTarvikGame {
public:
    String PathToFilePath(const String& path) override;

private:
    String StatePath();
    String statePath;
};

// The report of a fatal fault (access violation, illegal instruction,
// arithmetic fault): the Linux line, then exit status -1.
void InstallFatalErrorFilter();
// The Linux signal name of a fault's exception code ("Memory access violation", ...).
const char* FatalErrorName(unsigned long exceptionCode);

// A program built for the GUI has no console: output goes to the console
// it was started from, unless it is already redirected to a file or a pipe.
void AttachParentConsole();
