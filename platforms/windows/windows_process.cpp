// The Windows desktop's process: the start-up, the fatal-error filter, the
// console, opening URLs.
#include "platforms/windows/windows_api.h"
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "platforms/glfw/glfw_start.h"
#include "platforms/glfw/joystick.h"
#include "platforms/windows/windows_host.h"

// The URL goes to the shell's handler for it as one string: no command line
// is built, so no URL can run a command.
void QvTarvikGame::OpenUrl(const String& url) {
    std::wstring target(url.begin(), url.end());  // String is UTF-16, as wchar_t is on Windows
    ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

int QvTarvikGame::MainWith(const CommandLine& line, void (*createApp)()) {
    AnswerCommandLine(line);
    InstallFatalErrorFilter();
    SetPlatformJoysticks(&DesktopJoysticks());
    return RunGlfwProgram([]() -> QvGlfwGame* { return new QvWindowsGame(); }, line, createApp);
}

const char* FatalErrorName(unsigned long exceptionCode) {
    switch (exceptionCode) {
        case EXCEPTION_ACCESS_VIOLATION:
        case EXCEPTION_IN_PAGE_ERROR:
        case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        case EXCEPTION_STACK_OVERFLOW: return "Memory access violation";
        case EXCEPTION_ILLEGAL_INSTRUCTION:
        case EXCEPTION_PRIV_INSTRUCTION: return "Illegal instruction";
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_INT_OVERFLOW:
        case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        case EXCEPTION_FLT_INVALID_OPERATION:
        case EXCEPTION_FLT_OVERFLOW:
        case EXCEPTION_FLT_UNDERFLOW:
        case EXCEPTION_FLT_INEXACT_RESULT:
        case EXCEPTION_FLT_DENORMAL_OPERAND:
        case EXCEPTION_FLT_STACK_CHECK: return "Floating point exception";
        default: return "Unknown signal";
    }
}

namespace {

void WriteAll(HANDLE out, const char* text) {
    DWORD left = static_cast<DWORD>(strlen(text));
    while (left > 0) {
        DWORD wrote = 0;
        if (!WriteFile(out, text, left, &wrote, nullptr) || wrote == 0) return;
        text += wrote;
        left -= wrote;
    }
}

// As the Linux signal handler: only the system's own calls, since the heap
// or stdio may be mid-update.
LONG WINAPI ReportFatalError(EXCEPTION_POINTERS* exception) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    WriteAll(out, "Tarvik Runtime Error : ");
    WriteAll(out, FatalErrorName(exception->ExceptionRecord->ExceptionCode));
    WriteAll(out, "\n\n");
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-1));
    return EXCEPTION_EXECUTE_HANDLER;
}

bool Usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

}  // namespace

void InstallFatalErrorFilter() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);  // no crash dialog over the line
    SetUnhandledExceptionFilter(ReportFatalError);
}

void AttachParentConsole() {
    const bool outReady = Usable(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool errorReady = Usable(GetStdHandle(STD_ERROR_HANDLE));
    if (outReady && errorReady) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // double-clicked: nowhere to write
    SetConsoleOutputCP(CP_UTF8);
    if (!outReady && freopen("CONOUT$", "w", stdout)) setvbuf(stdout, nullptr, _IONBF, 0);
    if (!errorReady && freopen("CONOUT$", "w", stderr)) setvbuf(stderr, nullptr, _IONBF, 0);
}
