// The Linux desktop's process: the start-up, the fatal-signal handlers and
// opening URLs in another program.
#include "platforms/linux/linux_host.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "host/qv.h"
#include "platforms/glfw/glfw_start.h"

// The URL goes to xdg-open as one argument through fork and exec, never
// through a shell, so no URL can run a command. The middle process exits at
// once so the opener is not left as a zombie of the game.
void QvTarvikGame::OpenUrl(const String& url) {
    std::string target = NarrowToBytes(url);
    pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        if (fork() == 0) {
            char program[] = "xdg-open";
            char* argv[] = {program, target.data(), nullptr};
            execvp(program, argv);
        }
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

int QvTarvikGame::MainWith(const CommandLine& line, void (*createApp)()) {
    AnswerCommandLine(line);
    InstallSignalHandlers();
    SetPlatformJoysticks(&DesktopJoysticks());
    return RunGlfwProgram([]() -> QvGlfwGame* { return new QvTarvikGame(); }, line, createApp);
}

namespace {

void WriteAll(const char* text) {
    size_t left = strlen(text);
    while (left > 0) {
        ssize_t n = write(STDOUT_FILENO, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace

extern "C" void sighandler(int signal) {
    // Only async-signal-safe calls here: the heap or stdio may be mid-update.
    const char* what = "Unknown signal";
    if (signal == SIGILL) what = "Illegal instruction";
    if (signal == SIGFPE) what = "Floating point exception";
    if (signal == SIGSEGV) what = "Memory access violation";
    WriteAll(kRuntimeErrorPrefix);
    WriteAll(what);
    WriteAll("\n\n");
    _exit(-1);
}

void InstallSignalHandlers() {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = sighandler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);
    sigaction(SIGILL, &action, nullptr);
    sigaction(SIGFPE, &action, nullptr);
}
