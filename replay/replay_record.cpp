/*
 * Records a run by standing between the game and its host. Install makes the recorder
 * QvGame::_game (and app::_game, where that was the host) and puts a DeliveryTap in front of the
 * App's delegate, so each delivery passes the recorder, where Enter opens its record and Leave
 * ends it. While a record is open, the clock readings, joystick polls and window reopenings that
 * the game asks the host for are copied into it, and the window size stays as it was on entry.
 * Start or StartInMemory write the header first, Finish writes the trailer, and the destructor
 * puts the host and its delegate back.
 */
#include "replay/replay_record.h"

#include "host/app.h"
#include "host/key_space.h"
#include "host/qv.h"
#include "host/qvgame_virtuals.h"

namespace {

// The host's numbers are written into the file as they are: the file's
// numbering must be the host's.
static_assert(kReplayKeyDown == kKeyDownEvent && kReplayKeyUp == kKeyUpEvent && kReplayChar == kCharEvent);
static_assert(kReplayMouseDown == kMouseDownEvent && kReplayMouseUp == kMouseUpEvent &&
              kReplayMouseMove == kMouseMoveEvent);
static_assert(kReplayTouchDown == kTouchDownEvent && kReplayTouchUp == kTouchUpEvent &&
              kReplayTouchMove == kTouchMoveEvent);
static_assert(kReplayAccel == kAccelEvent);
static_assert(ReplayJoystick::kUnits == kJoyUnits && ReplayJoystick::kButtons == kJoyButtons);

// The recorder that the static OnQuit finishes; Install sets it, and Finish or the destructor
// clears it.
ReplayRecorder* activeRecorder = nullptr;

}  // namespace

// The App's delegate, wrapped: every delivery passes the recorder first.
class ReplayRecorder::DeliveryTap : public QvGameDelegate {
public:
    explicit DeliveryTap(ReplayRecorder& recorder) : recorder(recorder) {}

    // Opens devices ahead; nothing the game sees, so nothing is recorded.
    void PrepareGame(int width, int height) override { inner->PrepareGame(width, height); }
    // Deliveries without a payload pass a null event; the lambda makes the real call on the
    // wrapped delegate.
    void StartGame() override { recorder.Deliver(ReplayKind::start, nullptr, [&] { inner->StartGame(); }); }
    void SuspendGame() override { recorder.Deliver(ReplayKind::suspend, nullptr, [&] { inner->SuspendGame(); }); }
    void ResumeGame() override { recorder.Deliver(ReplayKind::resume, nullptr, [&] { inner->ResumeGame(); }); }
    void UpdateGame() override { recorder.Deliver(ReplayKind::update, nullptr, [&] { inner->UpdateGame(); }); }
    void RenderGame() override { recorder.Deliver(ReplayKind::render, nullptr, [&] { inner->RenderGame(); }); }
    void DiscardGraphics() override {
        recorder.Deliver(ReplayKind::discardGraphics, nullptr, [&] { inner->DiscardGraphics(); });
    }
    void KeyEvent(int kind, int data) override {
        // The event is stored as the game receives it, in the host's own numbering.
        ReplayEvent event{ReplayKind::key, kind, data};
        recorder.Deliver(ReplayKind::key, &event, [&] { inner->KeyEvent(kind, data); });
    }
    void MouseEvent(int kind, int button, float x, float y) override {
        ReplayEvent event{ReplayKind::mouse, kind, button, x, y};
        recorder.Deliver(ReplayKind::mouse, &event, [&] { inner->MouseEvent(kind, button, x, y); });
    }
    void TouchEvent(int kind, int finger, float x, float y) override {
        ReplayEvent event{ReplayKind::touch, kind, finger, x, y};
        recorder.Deliver(ReplayKind::touch, &event, [&] { inner->TouchEvent(kind, finger, x, y); });
    }
    void MotionEvent(int kind, int data, float x, float y, float z) override {
        ReplayEvent event{ReplayKind::motion, kind, data, x, y, z};
        recorder.Deliver(ReplayKind::motion, &event, [&] { inner->MotionEvent(kind, data, x, y, z); });
    }

    // The App's own delegate; null until SetDelegate gives one.
    QvGameDelegate* inner = nullptr;

private:
    ReplayRecorder& recorder;

    // An event the tap left to QvGameDelegate's default would never reach the game.
#define ZT_TAPPED(Return, Name, Params, Args) \
    static_assert(DeclaredIn<DeliveryTap>(&DeliveryTap::Name), "the delivery tap passes on " #Name);
    // Each event in the list becomes one static_assert, so an event added to the list but not
    // overridden here stops the build.
    ZT_QVGAME_EVENTS(ZT_TAPPED)
#undef ZT_TAPPED
};

ReplayRecorder::ReplayRecorder() : wrapper(new DeliveryTap(*this)) {}

ReplayRecorder::~ReplayRecorder() {
    // Undoes Install. The observer is cleared only if this recorder holds it, and each global
    // pointer and the delegate are restored only where they still lead to this recorder or its
    // tap.
    if (activeRecorder == this) {
        activeRecorder = nullptr;
        SetQuitObserver(nullptr);
    }
    if (QvGame::_game == this) QvGame::_game = inner;
    if (app::_game == this) app::_game = inner;
    if (inner && inner->Delegate() == wrapper) inner->SetDelegate(wrapper->inner);
    delete wrapper;
}

void ReplayRecorder::Install(QvGame* host, const ReplayProbe& newProbe) {
    inner = host;
    probe = newProbe;
    initialState = host->LoadState();
    // With this false, the game's first LoadState returns initialState instead of asking the host.
    initialStateGiven = false;
    ticks = 0;
    current = nullptr;
    // An App already on the host is wrapped now; a delegate set later through this recorder is
    // wrapped by SetDelegate.
    if (QvGameDelegate* existing = host->Delegate()) SetDelegate(existing);
    QvGame::_game = this;
    if (app::_game == host) app::_game = this;
    activeRecorder = this;
    SetQuitObserver(&ReplayRecorder::OnQuit);
}

bool ReplayRecorder::Start(QvGame* host, const std::string& path, const ReplayProbe& newProbe,
                           const std::string& dataFolder) {
    return Start(host, path, newProbe, DataFingerprint(dataFolder));
}

bool ReplayRecorder::Start(QvGame* host, const std::string& path, const ReplayProbe& newProbe, uint64_t fingerprint) {
    ReplayHeader header;
    header.gameVersion = kReplayGameVersion;
    header.dataFingerprint = fingerprint;
    // The state is read before the file opens so that the header carries it; a failed Open leaves
    // the host and its delegate untouched.
    header.stateText = host->LoadState();
    if (!writer.Open(path, header)) return false;
    Install(host, newProbe);
    // Install has just read the host's state again; going back to the header's text makes the game
    // start from exactly what the file records.
    initialState = header.stateText;
    return true;
}

void ReplayRecorder::StartInMemory(QvGame* host, const ReplayProbe& newProbe, uint64_t fingerprint) {
    ReplayHeader header;
    header.gameVersion = kReplayGameVersion;
    header.dataFingerprint = fingerprint;
    header.stateText = host->LoadState();
    writer.OpenInMemory(header);
    Install(host, newProbe);
    initialState = header.stateText;
}

void ReplayRecorder::Finish(bool quit, int exitStatus) {
    // Does nothing when no file is open.
    if (!writer.IsOpen()) return;
    if (current) {
        // The delivery the game quit in: what it was told up to the quit.
        current = nullptr;
        writer.End();
    }
    ReplayTrailer trailer;
    trailer.quitInLastDelivery = quit;
    trailer.exitStatus = exitStatus;
    // Ticks are counted on entry, so a tick the game quit in is counted.
    trailer.ticks = ticks;
    trailer.score = probe.Score();
    trailer.digest = probe.Digest();
    writer.Trailer(trailer);
    writer.Close();
    if (activeRecorder == this) {
        activeRecorder = nullptr;
        SetQuitObserver(nullptr);
    }
}

// The game ends the process from inside a delivery (F4, the close button, a
// runtime error): the delivery's record so far, then the trailer.
void ReplayRecorder::OnQuit(int status) {
    // quit is true only when the game quit inside a delivery; the player compares it with the
    // trailer's quitInLastDelivery.
    if (ReplayRecorder* recorder = activeRecorder) recorder->Finish(recorder->current != nullptr, status);
}

void ReplayRecorder::SetDelegate(QvGameDelegate* delegate) {
    wrapper->inner = delegate;
    // The tap stays in front: the host's delegate is the tap whenever there is an App, and null
    // when there is none.
    inner->SetDelegate(delegate ? wrapper : nullptr);
}

QvGameDelegate* ReplayRecorder::Delegate() { return inner->Delegate(); }

bool ReplayRecorder::Enter(ReplayKind kind, const ReplayEvent* event) {
    // A delivery that arrives while another is open gets no record of its own. Its event joins the
    // open record's reopen list only while SetDeviceWindow has set inReopen, and only up to
    // kMaxEvents; Enter then returns false.
    if (current) {
        // Key releases sent while the window reopens, inside a tick.
        ReplayReopens& reopens = current->reopens;
        if (event && inReopen && reopens.eventCount < ReplayReopens::kMaxEvents) {
            reopens.events[reopens.eventCount++] = *event;
        }
        return false;
    }
    if (!writer.IsOpen()) return false;
    ReplayRecord& record = writer.Begin(kind);
    if (event) record.event = *event;
    // Only start, tick and frame records carry a size; for the other kinds the player keeps the
    // last size recorded.
    if (kind == ReplayKind::start || kind == ReplayKind::update || kind == ReplayKind::render) {
        // One size for the whole delivery, as the game sees it.
        width = inner->GetDeviceWidth();
        height = inner->GetDeviceHeight();
        fullscreen = inner->IsWindowFullscreen();
        record.sizeChanged = true;
        record.width = width;
        record.height = height;
        record.fullscreen = fullscreen;
    }
    if (kind == ReplayKind::update) ticks += 1;
    current = &record;
    return true;
}

void ReplayRecorder::Leave() {
    bool tick = current->kind == ReplayKind::update;
    current = nullptr;
    inReopen = false;
    writer.End();
    // A checkpoint follows a tick's record only when the tick count is a multiple of
    // kReplayCheckpointTicks; it holds the digest after that tick, where the player checks it.
    if (tick && ticks % kReplayCheckpointTicks == 0) writer.Checkpoint(ticks, probe.Digest());
}

int ReplayRecorder::Millisecs() {
    int now = inner->Millisecs();
    // Every reading inside a delivery goes into the record in order, and the player hands them
    // back in the same order.
    if (current) current->clock.Add(now);
    return now;
}

// Inside a delivery the size taken at Enter holds even if the window changes meanwhile; outside
// one, the host answers directly.
int ReplayRecorder::GetDeviceWidth() { return current ? width : inner->GetDeviceWidth(); }
int ReplayRecorder::GetDeviceHeight() { return current ? height : inner->GetDeviceHeight(); }
bool ReplayRecorder::IsWindowFullscreen() { return current ? fullscreen : inner->IsWindowFullscreen(); }

// The game reads its saved data once, at start: it gets exactly the text the
// header holds.
String ReplayRecorder::LoadState() {
    if (!initialStateGiven) {
        initialStateGiven = true;
        return initialState;
    }
    return inner->LoadState();
}

bool ReplayRecorder::PollJoystick(int unit, float* joyX, float* joyY, float* joyZ, bool* buttons) {
    bool present = inner->PollJoystick(unit, joyX, joyY, joyZ, buttons);
    // Polls past kMaxPolls in one delivery still reach the game but are not recorded.
    if (!current || current->joystick.count == ReplayJoystick::kMaxPolls) return present;
    ReplayJoystick::Answer& answer = current->joystick.polls[current->joystick.count++];
    answer.unit = static_cast<uint8_t>(unit);
    answer.present = present;
    answer.buttons = 0;
    const float axes[6] = {joyX[0], joyY[0], joyZ[0], joyX[1], joyY[1], joyZ[1]};
    // An absent joystick is stored as zero axes and no buttons; the player then returns false
    // without writing the arrays.
    for (int i = 0; i < 6; ++i) answer.axes[i] = present ? axes[i] : 0.0f;
    for (int b = 0; present && b < kJoyButtons; ++b) answer.buttons |= buttons[b] ? (1u << b) : 0u;
    return present;
}

void ReplayRecorder::SetDeviceWindow(int newWidth, int newHeight, int flags) {
    ReplayReopens* reopens = current ? &current->reopens : nullptr;
    bool noted = reopens && reopens->count < ReplayReopens::kMaxReopens;
    // inReopen is true only while the host reopens the window, so Enter catches only the releases
    // sent in that time; past kMaxReopens the reopening still happens but is not recorded.
    inReopen = noted;
    inner->SetDeviceWindow(newWidth, newHeight, flags);
    inReopen = false;
    // A reopening may end full screen or not (a refused full screen falls back to a window).
    fullscreen = inner->IsWindowFullscreen();
    if (!noted) return;
    reopens->fullscreen[reopens->count] = fullscreen;
    // ends stores the running event total, so the events of each reopening run from the previous
    // end up to this one.
    reopens->ends[reopens->count++] = reopens->eventCount;
}
