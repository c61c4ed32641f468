// The program's entry: the GLFW host's start-up with the game's own. After
// the host's globals, the framework's modules and the game's globals take
// their start values, then MyApp is made, whose App base registers with the
// host.
#include "host/application.h"
#include "host/qvglfwgame.h"
#include "shell/myapp.h"

int QvTarvikGame::Main(int argc, char** argv) { return MainWith(argc, argv, StartMyApp); }

int main(int argc, char** argv) {
    QvTarvikGame::Main(argc, argv);
    return 0;
}
