// Recording and watching a run in the browser: platforms/glfw/glfw_replay.h
// for the page (the desktop's definitions, glfw_replay.cpp, are left out of
// the browser build).
//
// The page (web/index.html) starts every session with --record into the
// in-memory file system, where the recorder writes each delivery as it
// ends, so the page can offer the file at any time; ?replay=URL and a dropped
// .ztr file start the game with --replay instead. The data fingerprint is the
// one data-packs.json gives, made at build time from the whole data folder:
// the page holds only part of it. A playback may not block, so each animation
// frame plays the ticks that are due, one every 1/rate second as the desktop's
// window does; at the end the desktop's verdict line goes to the console and
// to the page, which shows it on its end page.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/app.h"
#include "host/key_space.h"
#include "host/qv.h"
#include "platforms/glfw/glfw_replay.h"
#include "platforms/glfw/watched_player.h"
#include "platforms/web/web_host.h"
#include "replay/replay_record.h"

// ---- the page's side ----------------------------------------------------

// One half of the data fingerprint the page read from data-packs.json (0
// when it has none).
EM_JS(uint32_t, zt_page_data_fingerprint_half, (int high), {
    var hex = Module.ztDataFingerprint;
    if (!/^[0-9a-f]{16}$/.test(hex || "")) return 0;
    return parseInt(high ? hex.slice(0, 8) : hex.slice(8), 16) >>> 0;
});

// The text the end page shows once the playback ends.
EM_JS(void, zt_show_replay_verdict, (const char* text), { Module.ztVerdict = UTF8ToString(text); });

namespace {

uint64_t PageDataFingerprint() {
    return uint64_t{zt_page_data_fingerprint_half(1)} << 32 | zt_page_data_fingerprint_half(0);
}

// The file's own name, as the watcher knows it.
std::string ShownName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// ---- recording ----

struct Recording {
    std::string path;
    AppFactory createApp = nullptr;
    ReplayProbe probe;
    ReplayRecorder* recorder = nullptr;
};
Recording recording;

// A session that cannot be recorded is still played.
void CreateAppWhileRecording() {
    recording.recorder = new ReplayRecorder();
    if (!recording.recorder->Start(QvGame::_game, recording.path, recording.probe, PageDataFingerprint())) {
        fprintf(stderr, "Zentrove: this session is not recorded: %s: %s\n", recording.path.c_str(), strerror(errno));
    }
    recording.createApp();
}

// ---- watching ----

// In the browser, Back (Escape) ends the playback too.
class BrowserWatchedPlayer : public WatchedPlayer {
public:
    using WatchedPlayer::WatchedPlayer;

protected:
    bool EndsPlayback(int key) const override { return WatchedPlayer::EndsPlayback(key) || key == VirtualKey::escape; }
};

// At most this many ticks in one animation frame; a larger backlog (a hidden
// tab) is dropped, so the playback slows down instead of racing. A tick due
// within a quarter of a 60 Hz period plays now: frames come a little early or
// late.
constexpr int kMostTicksAFrame = 4;
constexpr double kEarlyMs = 4.0;

struct Watching {
    std::string name;
    std::vector<uint8_t> bytes;
    BrowserWatchedPlayer* player = nullptr;
    AppFactory createApp = nullptr;
    ReplayProbe probe;
    double due = 0;  // when the next tick is due, in emscripten_get_now's milliseconds
    std::string refusal;  // why the file cannot be played
};
Watching watching;

// What the desktop prints at the end, one line each, for the console and the page.
std::string VerdictText(const ReplayVerdict& verdict) {
    const std::string prefix = "zentrove: " + watching.name + ": ";
    std::string text = verdict.outcome == ReplayVerdict::Outcome::badFile ? prefix + verdict.problem : verdict.Line();
    if (verdict.cutShort) text += "\n" + prefix + "ends without its trailer; played what was whole";
    return text;
}

[[noreturn]] void EndWatching() {
    const ReplayVerdict& verdict = watching.player->Verdict();
    zt_show_replay_verdict(VerdictText(verdict).c_str());
    QuitProcess(ReportReplayVerdict(watching.name, verdict));
}

// The canvas takes the recorded window's size (the page scales it to fit), so
// the picture is drawn as it was.
void FollowRecordedSize() {
    const int width = watching.player->GetDeviceWidth(), height = watching.player->GetDeviceHeight();
    int canvasWidth = 0, canvasHeight = 0;
    emscripten_get_canvas_element_size("#canvas", &canvasWidth, &canvasHeight);
    if (width > 0 && height > 0 && (width != canvasWidth || height != canvasHeight)) {
        emscripten_set_canvas_element_size("#canvas", width, height);
    }
}

void WatchFrame() {
    BrowserWatchedPlayer& player = *watching.player;
    const double now = emscripten_get_now();
    for (int i = 0; i < kMostTicksAFrame && watching.due <= now + kEarlyMs; ++i) {
        if (!player.PlayTick()) EndWatching();
        const int rate = player.UpdateRate();
        watching.due = rate > 0 ? watching.due + 1000.0 / rate : now;
    }
    if (watching.due <= now) watching.due = now;  // too far behind: drop the backlog
}

// In place of the App's creation, after the host's start-up: the App is made
// on the player, the window opened on the canvas, and the frames play on.
void WatchInFrames() {
    BrowserWatchedPlayer& player = *watching.player;
    QvGame::_game = &player;
    app::_game = &player;
    watching.createApp();
    emscripten_set_main_loop(WatchFrame, 0, 0);  // before the window, as QvWebGame::Run does
    QvGlfwGame::_glfwGame->SetGlfwWindow(640, 480, 8, 8, 8, 0, 0, 0, false);
    player.afterFrame = FollowRecordedSize;
    player.Begin(watching.probe);
    watching.due = emscripten_get_now();
    emscripten_exit_with_live_runtime();
}

// A file that cannot be played ends the page at once, with the desktop's line.
void RefuseReplay() {
    fprintf(stderr, "%s\n", watching.refusal.c_str());
    zt_show_replay_verdict(watching.refusal.c_str());
    QuitProcess(2);
}

}  // namespace

std::string ExecutableDataFolder() { return std::string(kWebGameFolder) + "/data"; }

AppFactory WindowedReplayApp(const std::string& path, AppFactory createApp, const ReplayProbe& probe,
                             const WindowedReplayOptions&) {
    watching.name = ShownName(path);
    watching.createApp = createApp;
    watching.probe = probe;
    std::string problem;
    if (ReadReplayFile(path, &watching.bytes, &problem)) {
        const std::vector<uint8_t>& bytes = watching.bytes;
        watching.player = new BrowserWatchedPlayer(bytes.data(), bytes.size(), ExecutableDataFolder());
        if (watching.player->Open(PageDataFingerprint())) return &WatchInFrames;
        problem = watching.player->Verdict().problem;
    }
    watching.refusal = "zentrove: " + watching.name + ": " + problem;
    return &RefuseReplay;
}

AppFactory RecordingApp(const std::string& path, AppFactory createApp, const ReplayProbe& probe) {
    recording.path = path;
    recording.createApp = createApp;
    recording.probe = probe;
    return &CreateAppWhileRecording;
}
