#include "host/replay_main.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/silent_audio.h"
#include "graphics/gl_api.h"
#include "graphics/headless_graphics.h"
#include "host/application.h"
#include "host/qv.h"
#include "host/qvglfwgame.h"
#include "host/replay_record.h"

namespace {

void ReleaseApp() {
    GameDelegate* delegate = app::_delegate;
    delete app::_app;
    ReleaseDelegate(delegate);
}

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

// A playback in a window takes no input of its own: what the window system
// sends outside the recorded deliveries is the watcher's, and only F4 and
// closing the window mean something (the end).
class WindowedPlayer : public ReplayPlayer {
public:
    using ReplayPlayer::ReplayPlayer;

    void KeyEvent(int kind, int data) override {
        if (Delivering()) {
            ReplayPlayer::KeyEvent(kind, data);
        } else if (kind == kKeyDown && (data == kF4 || data == kCloseCode)) {
            SetQuitObserver(nullptr);
            QuitProcess(0);
        }
    }
    void MouseEvent(int kind, int button, float x, float y) override {
        if (Delivering()) ReplayPlayer::MouseEvent(kind, button, x, y);
    }
    void TouchEvent(int kind, int finger, float x, float y) override {
        if (Delivering()) ReplayPlayer::TouchEvent(kind, finger, x, y);
    }
    void MotionEvent(int kind, int data, float x, float y, float z) override {
        if (Delivering()) ReplayPlayer::MotionEvent(kind, data, x, y, z);
    }

private:
    static constexpr int kKeyDown = 1, kF4 = 115, kCloseCode = 432;
};

// The verdict line on standard output, or a damaged file's problem on
// standard error; returns the exit status.
int ReportVerdict(const std::string& path, const ReplayVerdict& verdict) {
    if (verdict.outcome == ReplayVerdict::Outcome::badFile) {
        fprintf(stderr, "zentrove: %s: %s\n", path.c_str(), verdict.problem.c_str());
    } else {
        printf("%s\n", verdict.Line().c_str());
    }
    if (verdict.cutShort) fprintf(stderr, "zentrove: %s: ends without its trailer; played what was whole\n", path.c_str());
    fflush(stdout);
    return verdict.ExitStatus();
}

struct WindowedPlayback {
    std::string path;
    std::vector<uint8_t> bytes;
    WindowedPlayer* player = nullptr;
    void (*createApp)() = nullptr;
    ReplayProbe probe;
    WindowedReplayOptions options;
};
WindowedPlayback windowed;

// Runs in place of the App's creation, after the host's start-up: the
// playback makes the App on its own host and never returns to the loop.
void PlayInWindow() {
    QvGlfwGame* window = QvGlfwGame::_glfwGame;
    WindowedPlayer& player = *windowed.player;
    QvGame::_game = &player;
    app::_game = &player;
    windowed.createApp();
    window->SetGlfwWindow(640, 480, 8, 8, 8, 0, 0, 0, false);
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
    // Normal speed: a tick every sixtieth of a second.
    if (windowed.options.normalSpeed) player.afterTick = [&](int64_t tick) {
        double due = start + static_cast<double>(tick) / 60.0;
        double now = glfw.Time();
        if (due > now) glfw.Sleep(due - now);
    };
    ReplayVerdict verdict = player.Play(windowed.probe);
    if (windowed.options.atEnd) windowed.options.atEnd(verdict);
    QuitProcess(ReportVerdict(windowed.path, verdict));
}

// The loop ended without a quit (the window went away): close the file whole.
void FinishRecordingAtExit() {
    if (recording.recorder) recording.recorder->Finish(false, 0);
}

}  // namespace

bool ReadReplayFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* problem) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        *problem = std::string("cannot open: ") + strerror(errno);
        return false;
    }
    bytes->clear();
    uint8_t block[1 << 16];
    size_t n;
    bool tooLarge = false;
    while ((n = fread(block, 1, sizeof block, file)) > 0) {
        if (bytes->size() + n > kReplayMaxFileBytes) {
            tooLarge = true;
            break;
        }
        bytes->insert(bytes->end(), block, block + n);
    }
    bool failed = ferror(file) != 0;
    fclose(file);
    if (tooLarge) *problem = "too large to be a replay";
    if (failed) *problem = "cannot be read";
    return !tooLarge && !failed;
}

namespace {

// One playback on a headless game. A verdict other than a clean "ok" also
// says whether a picture taken on its header's word turns out damaged.
ReplayVerdict PlayHeadlessOnce(ReplayPlayer& player, void (*createApp)(), const ReplayProbe& probe,
                               HeadlessGraphics::Pictures pictures, bool* misledByPicture) {
    QvGame* previous = QvGame::_game;
    QvGame::_game = &player;
    glapi::UseRecorder(nullptr);
    qvInit();
    createApp();
    auto* graphics = new HeadlessGraphics(pictures);
    app::_delegate->graphics = graphics;
    app::_delegate->audio = new SilentAudio();
    ReplayVerdict verdict = player.Play(probe);
    const bool clean = verdict.outcome == ReplayVerdict::Outcome::ok && !verdict.cutShort;
    *misledByPicture = !clean && !graphics->TrustedPicturesDecode();
    ReleaseApp();
    QvGame::_game = previous;
    qvInit();
    return verdict;
}

}  // namespace

// Sizes from the pictures' headers spare decoding them, and give the game
// exactly the state a decode would, but for a picture whose compressed pixels
// are damaged: a real run leaves its bank empty. That can only show as a
// verdict other than "ok" (the digests cover which banks are loaded), so then
// the pictures are checked, and when one is damaged the run is played again
// with every picture decoded.
ReplayVerdict PlayReplayHeadless(ReplayPlayer& player, void (*createApp)(), const ReplayProbe& probe) {
    bool misled = false;
    ReplayVerdict verdict =
        PlayHeadlessOnce(player, createApp, probe, HeadlessGraphics::Pictures::fromHeader, &misled);
    if (!misled) return verdict;
    player.Rewind();
    return PlayHeadlessOnce(player, createApp, probe, HeadlessGraphics::Pictures::decoded, &misled);
}

std::string ExecutableDataFolder() {
    QvGlfwGame host;  // maps framework paths; opens nothing
    std::string folder = ToUtf8(host.PathToFilePath(u"tarvik://data/"));
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

int MainHeadlessReplay(const std::string& path, void (*createApp)(), const ReplayProbe& probe) {
    std::vector<uint8_t> bytes;
    std::string problem;
    std::string folder = ExecutableDataFolder();
    if (!ReadReplayFile(path, &bytes, &problem)) {
        fprintf(stderr, "zentrove: %s: %s\n", path.c_str(), problem.c_str());
        return 2;
    }
    ReplayPlayer player(bytes.data(), bytes.size(), folder);
    if (!player.Open(DataFingerprint(folder))) {
        fprintf(stderr, "zentrove: %s: %s\n", path.c_str(), player.Verdict().problem.c_str());
        return 2;
    }
    // The game's log lines would bury the verdict; they go nowhere.
    fflush(stdout);
    int savedStdout = dup(STDOUT_FILENO);
    int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
    ReplayVerdict verdict = PlayReplayHeadless(player, createApp, probe);
    fflush(stdout);
    if (savedStdout >= 0) dup2(savedStdout, STDOUT_FILENO), close(savedStdout);
    if (devNull >= 0) close(devNull);
    return ReportVerdict(path, verdict);
}

int MainWindowedReplay(int argc, char** argv, const std::string& path, void (*createApp)(), const ReplayProbe& probe,
                       const WindowedReplayOptions& options) {
    std::string problem;
    std::string folder = ExecutableDataFolder();
    if (!ReadReplayFile(path, &windowed.bytes, &problem)) {
        fprintf(stderr, "zentrove: %s: %s\n", path.c_str(), problem.c_str());
        return 2;
    }
    windowed.player = new WindowedPlayer(windowed.bytes.data(), windowed.bytes.size(), folder);
    if (!windowed.player->Open(DataFingerprint(folder))) {
        fprintf(stderr, "zentrove: %s: %s\n", path.c_str(), windowed.player->Verdict().problem.c_str());
        return 2;
    }
    windowed.path = path;
    windowed.createApp = createApp;
    windowed.probe = probe;
    windowed.options = options;
    return QvTarvikGame::MainWith(argc, argv, &PlayInWindow);
}

int MainRecording(int argc, char** argv, const std::string& path, void (*createApp)(), const ReplayProbe& probe) {
    recording.path = path;
    recording.createApp = createApp;
    recording.probe = probe;
    atexit(FinishRecordingAtExit);
    return QvTarvikGame::MainWith(argc, argv, &CreateAppWhileRecording);
}
