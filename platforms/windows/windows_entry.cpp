// The Windows program's entry (linked with -municode, so the system calls
// wmain): the command line in UTF-8, whatever the system's code page, so
// file names of every language reach the game; the output on the console
// the program was started from, byte for byte the Linux build's ("\n" ends
// a line; the console takes it as one too). Then the game's own entry.
// Part of the program, not of the platform library: it calls the game.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platforms/glfw/qvglfwgame.h"
#include "platforms/windows/windows_host.h"

int wmain(int argc, wchar_t** argv) {
    AttachParentConsole();
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(Utf8FromWide(argv[i]));
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return QvTarvikGame::Main(argc, pointers.data());
}
