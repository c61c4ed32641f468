/*
 * Starts the GLFW host. A command line that asks for anything but play is answered on standard
 * output and standard error and ends the process. Otherwise RunGlfwProgram initializes GLFW with
 * its errors printed, selects real OpenGL and OpenAL, installs the new host as both global game
 * pointers, sets the locale and calls the app factory. The loop runs only if the factory
 * registered a delegate, and a ThrowableObject thrown from either step shuts GLFW down before the
 * host's Die receives it.
 */
#include "platforms/glfw/glfw_start.h"

#include <clocale>
#include <cstdio>
#include <string>

#include "application/application.h"
#include "audio/openal/gxtk_audio.h"
#include "graphics/opengl/real_gl.h"
#include "platforms/glfw/glfw2.h"

QvGlfwGame* QvGlfwGame::_glfwGame = nullptr;

namespace {

void PrintGlfwError(int, const char* description) {
    qvPrint(FromUtf8(std::string("GLFW error: ") + description));
}

}  // namespace

void AnswerCommandLine(const CommandLine& line) {
    if (line.action == CommandLine::Action::play) return;
    fputs(line.output.c_str(), stdout);
    fputs(line.errorOutput.c_str(), stderr);
    QuitProcess(line.exitStatus);
}

int RunGlfwProgram(QvGlfwGame* (*makeHost)(), const CommandLine& line, void (*createApp)()) {
    glfw2::SetErrorCallback(PrintGlfwError);
    if (!glfw2::Init()) {
        fputs("glfwInit failed\n", stdout);
        QuitProcess(-1);
    }
    // A window's game draws with OpenGL and plays through OpenAL.
    glapi::UseRealGL();
    SetAudioOpener(StartOpeningOpenAl);
    QvGlfwGame* host = makeHost();
    host->SetCommandLine(line);
    QvGame::_game = host;
    QvGlfwGame::_glfwGame = host;
    // Falls back to the environment's locale when en_US.UTF-8 is unavailable.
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
