// The game for the browser's touch tests (tests/web/test_browser.py): the
// real program -- MyApp on the browser's host, the page's touches -- with a
// few of the game's fields readable by the page, which a test cannot see in
// the pixels reliably (the ship's heading, whether the game is paused).
// cmake/web.cmake builds it beside the game as probe.html:
//
//   JSON.parse(UTF8ToString(Module._zt_probe_state()))
//   // {"mode": 10, "paused": 0, "heading": 270.0, "scaleX": 0.81, ...}
#include <emscripten.h>

#include <cstdio>

#include "platforms/glfw/qvglfwgame.h"
#include "shell/globals.h"
#include "shell/myapp.h"
#include "shell/saved_text.h"

namespace {

MyApp* game = nullptr;
char state[512];

class ProbedApp : public MyApp {
public:
    ProbedApp() { game = this; }
};

int TouchesDown(const MyApp& app) {
    int down = 0;
    for (int finger : app.touchDown) down += finger;
    return down;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* zt_probe_state() {
    if (!game) return "null";
    const MyApp& g = *game;
    snprintf(state, sizeof state,
             "{\"mode\": %d, \"paused\": %d, \"loadStage\": %d, \"optionsOpen\": %d, \"controlMode\": %d,"
             " \"heading\": %.3f, \"shipX\": %.3f, \"shipY\": %.3f, \"steerX\": %.3f, \"steerY\": %.3f,"
             " \"pointerDown\": %d, \"touchesDown\": %d, \"mouseX\": %d, \"mouseY\": %d, \"sfxVolume\": %d,"
             " \"isFullscreen\": %d, \"scaleX\": %.5f, \"scaleY\": %.5f, \"width\": %.1f, \"height\": %.1f}",
             g.mode, g.paused, g.loadStage, g.optionsOpen, g.controlMode, g.player[PlayerEl::heading],
             g.player[PlayerEl::x], g.player[PlayerEl::y], g.steerInputX, g.steerInputY, g.pointerDown,
             TouchesDown(g), g.mouseX, g.mouseY, g.settings[Setting::sfxVolume], g.isFullscreen, g.scaleX, g.scaleY,
             jscrw, jscrh);
    return state;
}

int main(int argc, char** argv) {
    return QvTarvikGame::MainWith(argc, argv, [] {
        InitModuleGlobals();
        InitGameGlobals();
        new ProbedApp();
    });
}
