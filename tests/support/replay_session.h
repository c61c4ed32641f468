// Recording a scripted run of the game on the FakeHost, and playing replays
// back in the test's own process.
//
//   RecordedRun run;                       // FakeHost + recorder + MyApp, started
//   RecordedRunOn<MyPadHost> padRun;       // the same on a host of the test's own
//   run.Press(39);  run.Pass();            // events, then a frame and a tick
//   std::string bytes = run.Finish();      // the replay file's bytes
//   ReplayVerdict verdict = PlayBack(bytes);
//
// Passes go as the real loop makes them: a frame, then a tick, the clock
// advancing 16 or 17 ms a tick (60 a second).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "replay/replay_headless.h"
#include "replay/replay_record.h"
#include "shell/globals.h"
#include "shell/myapp.h"
#include "shell/state_digest.h"
#include "tests/support/fake_host.h"

template <typename Host>
class RecordedRunOn {
public:
    RecordedRunOn() {
        host.clockMs = 5000;
        recorder.StartInMemory(&host, GameReplayProbe(), DataFingerprint(host.dataFolder));
        game = host.template CreateApp<MyApp>();
    }

    // One pass of the loop: a frame, then ticks (none while suspended).
    void Pass(int ticks = 1) {
        host.Frame();
        for (int i = 0; i < ticks; ++i) {
            host.clockMs += passes++ % 3 == 2 ? 16 : 17;
            host.Tick();
        }
    }
    void Passes(int count) {
        for (int i = 0; i < count; ++i) Pass();
    }
    void Press(int code) { host.PressKey(code); }
    void Release(int code) { host.ReleaseKey(code); }
    // Down for a few passes, then up.
    void Tap(int code, int held = 3) {
        Press(code);
        Passes(held);
        Release(code);
        Pass();
    }
    void LoadFully() {
        for (int i = 0; i < 200 && game->loadStage > 0; ++i) Pass();
    }
    std::string Finish() {
        recorder.Finish(false, 0);
        return recorder.Bytes();
    }

    Host host;
    ReplayRecorder recorder;  // after the host: it goes first
    MyApp* game = nullptr;
    int passes = 0;
};

using RecordedRun = RecordedRunOn<FakeHost>;

struct PlayedBack {
    ReplayVerdict verdict;
    String savedText;
};

// Plays bytes back; prepare, when given, sees the player first (a test's
// hooks read its tick). The game's own data folder unless another is named.
inline PlayedBack PlayBack(const std::string& bytes, std::function<void(ReplayPlayer&)> prepare = nullptr,
                           std::string data = std::string(ZT_SOURCE_DIR) + "/data") {
    auto player = std::make_unique<ReplayPlayer>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), data);
    PlayedBack result;
    if (!player->Open(DataFingerprint(data))) {
        result.verdict = player->Verdict();
        return result;
    }
    if (prepare) prepare(*player);
    result.verdict = PlayReplayHeadless(*player, &StartMyApp, GameReplayProbe());
    result.savedText = player->SavedText();
    return result;
}
