// The GLFW host's process: the start-up sequence that reads the command line,
// creates the one host and hands over to the application, and opening URLs in
// another program.
#include "host/qvglfwgame.h"

#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "host/glfw2.h"
#ifdef __EMSCRIPTEN__
#include "host/web_host.h"
#endif

QvGlfwGame* QvGlfwGame::_glfwGame = nullptr;

// The URL goes to xdg-open as one argument through fork and exec, never
// through a shell, so no URL can run a command. The middle process exits at
// once so the opener is not left as a zombie of the game.
void QvGlfwGame::OpenUrl(const String& url) {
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

namespace {

// Help, the version and usage mistakes are answered before GLFW, the sound
// device or the state file are touched.
void AnswerCommandLine(const CommandLine& line) {
    if (line.action == CommandLine::Action::play) return;
    fputs(line.output.c_str(), stdout);
    fputs(line.errorOutput.c_str(), stderr);
    QuitProcess(line.exitStatus);
}

void PrintGlfwError(int, const char* description) {
    qvPrint(FromUtf8(std::string("GLFW error: ") + description));
}

}  // namespace

int QvTarvikGame::MainWith(int argc, char** argv, void (*createApp)()) {
    CommandLine line = ParseCommandLine(argc, argv);
    AnswerCommandLine(line);
    glfw2::SetErrorCallback(PrintGlfwError);
    if (!glfw2::Init()) {
        fputs("glfwInit failed\n", stdout);
        QuitProcess(-1);
    }
#ifdef __EMSCRIPTEN__
    auto* host = new QvWebGame();  // a browser tab: the loop runs on animation frames
#else
    auto* host = new QvTarvikGame();
#endif
    host->SetCommandLine(line);
    QvGame::_game = host;
    QvGlfwGame::_glfwGame = host;
    qvArgc = argc;
    qvArgv = argv;
    InstallSignalHandlers();
    if (!setlocale(LC_CTYPE, "en_US.UTF-8")) setlocale(LC_CTYPE, "");
    qvInit();
    try {
        createApp();
        if (host->Delegate()) host->Run();
    } catch (const ThrowableObject& exception) {
        glfw2::Terminate();
        host->Die(exception);
    }
    glfw2::Terminate();
    return 0;
}
