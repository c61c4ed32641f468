// The browser build in the busiest scene (bench/busy_scene.h), for
// bench/run-web-frame-rate: the real browser host and its loop, WebGL and
// Web Audio, with the game kept busy. The page (bench.html, the game's page
// running this program) reads the counters below through Module:
//
//   Module._zt_bench_busy()      1 once the scene is busy
//   Module._zt_bench_updates()   ticks run so far
//   Module._zt_bench_frames()    frames rendered so far (one per loop pass)
//   Module._zt_bench_touches()   touch points the last tick saw down (the phone
//                                mode holds one on the ship's stick)
#include <emscripten.h>

#include "bench/busy_scene.h"
#include "platforms/glfw/qvglfwgame.h"
#include "shell/globals.h"

namespace {

int updates = 0, frames = 0, touches = 0;
bool busy = false;

class WebBusyApp : public BusyScene {
public:
    int OnUpdate() override {
        if (PrepareTick()) busy = true;
        MyApp::OnUpdate();
        FinishTick();
        touches = 0;
        for (int down : touchDown) touches += down;
        updates += 1;
        return 0;
    }

    int OnRender() override {
        frames += 1;
        return MyApp::OnRender();
    }
};

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE int zt_bench_busy() { return busy ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int zt_bench_updates() { return updates; }
EMSCRIPTEN_KEEPALIVE int zt_bench_frames() { return frames; }
EMSCRIPTEN_KEEPALIVE int zt_bench_touches() { return touches; }
}

int main(int argc, char** argv) {
    return QvTarvikGame::MainWith(argc, argv, [] {
        InitModuleGlobals();
        InitGameGlobals();
        new WebBusyApp();
    });
}
