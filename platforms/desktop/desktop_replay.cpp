// Recording and watching a run through the GLFW host: the normal start-up
// with a recorder between the host and the game, or a playback in the window.
#include "platforms/glfw/glfw_replay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "application/application.h"
#include "platforms/glfw/qvglfwgame.h"
#include "host/data.h"
#include "host/key_space.h"
#include "platforms/glfw/watched_player.h"
#include "host/qv.h"
#include "replay/replay_headless.h"
#include "replay/replay_record.h"

namespace {

// While recording: the path, the real factory and the probe.
struct Recording {
    std::string path;
    void (*createApp)() = nullptr;
    ReplayProbe probe;
    ReplayRecorder* recorder = nullptr;
};
Recording recording;

// The recorder goes between the host and the game before the App exists, so
// that the App's delegate is registered through it.
void CreateAppWhileRecording() {
    QvGame* host = QvGame::_game;
    recording.recorder = new ReplayRecorder();
    if (!recording.recorder->Start(host, recording.path, recording.probe, ExecutableDataFolder())) {
        fprintf(stderr, "zentrove: cannot record into %s: %s\n", recording.path.c_str(), strerror(errno));
        QuitProcess(2);
    }
    recording.createApp();
}

struct WindowedPlayback {
    std::string path;
    std::vector<uint8_t> bytes;
    WatchedPlayer* player = nullptr;
    void (*createApp)() = nullptr;
    ReplayProbe probe;
    WindowedReplayOptions options;
};
WindowedPlayback windowed;

// Runs in place of the App's creation, after the host's start-up: the
// playback makes the App on its own host and never returns to the loop.
void PlayInWindow() {
    QvGlfwGame* window = QvGlfwGame::_glfwGame;
    WatchedPlayer& player = *windowed.player;
    QvGame::_game = &player;
    app::_game = &player;
    windowed.createApp();
    window->SetGlfwWindow(kUsualWindowWidth, kUsualWindowHeight, 8, 8, 8, 0, 0, 0, false);
    LoopPlatform glfw;
    const double start = glfw.Time();
    // The window follows the recorded size, so the picture is drawn as it was.
    player.afterFrame = [&] {
        if (window->GetDeviceWidth() != player.GetDeviceWidth() || window->GetDeviceHeight() != player.GetDeviceHeight()) {
            window->SetGlfwWindow(player.GetDeviceWidth(), player.GetDeviceHeight(), 8, 8, 8, 0, 0, 0, false);
        }
        glfw.SwapBuffers();
        if (windowed.options.afterSwap) windowed.options.afterSwap();
        glfw.PollEvents();
    };
    // Normal speed: ticks at the game's update rate.
    if (windowed.options.normalSpeed) player.afterTick = [&](int64_t tick) {
        const int rate = player.UpdateRate();
        if (rate <= 0) return;
        double due = start + static_cast<double>(tick) / rate;
        double now = glfw.Time();
        if (due > now) glfw.Sleep(due - now);
    };
    ReplayVerdict verdict = player.Play(windowed.probe);
    if (windowed.options.atEnd) windowed.options.atEnd(verdict);
    QuitProcess(ReportReplayVerdict(windowed.path, verdict));
}

// The loop ended without a quit (the window went away): close the file whole.
void FinishRecordingAtExit() {
    if (recording.recorder) recording.recorder->Finish(false, 0);
}

}  // namespace

std::string ExecutableDataFolder() {
    QvGlfwGame host;  // maps framework paths; opens nothing
    std::string folder = ToUtf8(host.PathToFilePath(String(data::kDataPathPrefix)));
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

AppFactory WindowedReplayApp(const std::string& path, AppFactory createApp, const ReplayProbe& probe,
                             const WindowedReplayOptions& options) {
    std::string problem;
    std::string folder = ExecutableDataFolder();
    if (!ReadReplayFile(path, &windowed.bytes, &problem)) {
        fprintf(stderr, "zentrove: %s: %s\n", path.c_str(), problem.c_str());
        return nullptr;
    }
    windowed.player = new WatchedPlayer(windowed.bytes.data(), windowed.bytes.size(), folder);
    if (!windowed.player->Open(DataFingerprint(folder))) {
        fprintf(stderr, "zentrove: %s: %s\n", path.c_str(), windowed.player->Verdict().problem.c_str());
        return nullptr;
    }
    windowed.path = path;
    windowed.createApp = createApp;
    windowed.probe = probe;
    windowed.options = options;
    return &PlayInWindow;
}

AppFactory RecordingApp(const std::string& path, AppFactory createApp, const ReplayProbe& probe) {
    recording.path = path;
    recording.createApp = createApp;
    recording.probe = probe;
    atexit(FinishRecordingAtExit);
    return &CreateAppWhileRecording;
}
