// The GLFW host's process: the start-up sequence that creates the one host
// and hands over to the application, and opening URLs in another program.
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

int QvTarvikGame::MainWith(int argc, char** argv, void (*createApp)()) {
    if (!glfw2::Init()) {
        fputs("glfwInit failed\n", stdout);
        QuitProcess(-1);
    }
#ifdef __EMSCRIPTEN__
    auto* host = new QvWebGame();  // a browser tab: the loop runs on animation frames
#else
    auto* host = new QvTarvikGame();
#endif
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
