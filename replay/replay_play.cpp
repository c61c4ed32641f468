/*
 * Replays a recorded run as the game's host. Open checks the header. Begin and repeated PlayTick
 * calls (or Play) then read the records one by one, make each delivery through the host's guards,
 * and answer the game's clock, joystick, window-reopen and saved-state questions from the record
 * being delivered. An answer the record cannot give, or one left unasked, sets offTrack, which
 * turns the next checkpoint or the trailer into a divergence. A quit by the game reaches the
 * static OnQuit through the file-wide activePlayer and is thrown back to Deliver as a ReplayQuit.
 */
#include "replay/replay_play.h"

#include <cinttypes>
#include <cstdio>

#include "host/data.h"
#include "host/key_space.h"
#include "host/qv.h"

namespace {

// Thrown by the quit observer so that a quit by the game ends the delivery
// instead of the process. Not a ThrowableObject: the host's guards let it by.
struct ReplayQuit {
    // The exit status the game asked for; Deliver keeps it in quitStatus to compare with the
    // trailer's.
    int status;
};

// The player that OnQuit reports to; Begin sets it, and Conclude or the destructor clears it.
ReplayPlayer* activePlayer = nullptr;

}  // namespace

std::string ReplayVerdict::Line() const {
    char line[128];
    switch (outcome) {
    case Outcome::ok:
        // %016 pads the digest to 16 hex digits, so equal states print equal lines.
        snprintf(line, sizeof line, "replay ok: %" PRId64 " ticks, score %d, state %016" PRIx64, ticks, score, digest);
        return line;
    case Outcome::diverged:
        snprintf(line, sizeof line, "replay diverged at tick %" PRId64, divergedTick);
        return line;
    case Outcome::badFile:
        break;
    }
    // A bad file's line is its problem text alone.
    return problem;
}

int ReplayVerdict::ExitStatus() const {
    switch (outcome) {
    case Outcome::ok: return 0;
    case Outcome::diverged: return 1;
    case Outcome::badFile: break;
    }
    return 2;
}

ReplayPlayer::ReplayPlayer(const uint8_t* bytes, size_t size, std::string folder)
    : bytes(bytes), size(size), reader(bytes, size), dataFolder(std::move(folder)), record(new ReplayRecord()),
      joystick(new ReplayJoystick()) {
    ResetPlayState();
}

void ReplayPlayer::ResetPlayState() {
    // Before any answer is recorded, unit 0 has no joystick.
    joystick->polls[0] = {0, false, {}, 0};
    // With count 1 that absent answer is the one in force, so the game's first poll of unit 0 gets
    // "no joystick" instead of going off track.
    joystick->count = 1;
    width = height = 0;
    fullscreen = false;
    runIndex = 0, runUsed = 0, lastClock = 0, pollIndex = 0, reopenIndex = 0;
    offTrack = delivering = concluded = false;
    ticks = 0;
    quitStatus = 0, quitDigest = 0, quitScore = 0;
}

void ReplayPlayer::Rewind() {
    // The reader restarts at the first byte and the header is read again, so the next Begin plays
    // the same records; the verdict and the saved text return to where Open left them.
    reader = ReplayReader(bytes, size);
    reader.ReadHeader(&header);
    verdict = ReplayVerdict();
    savedText = header.stateText;
    ResetPlayState();
    // The host's guards as before the first start.
    started = suspended = false;
    keyboardEnabled = false;
    updateRate = 0;
}

ReplayPlayer::~ReplayPlayer() {
    // Only the player that holds the quit observer clears it, so destroying a player that has
    // already concluded leaves a later observer in place.
    if (activePlayer == this) {
        activePlayer = nullptr;
        SetQuitObserver(nullptr);
    }
    delete record;
    delete joystick;
}

bool ReplayPlayer::Open(uint64_t expectedFingerprint) {
    verdict = ReplayVerdict();
    // The verdict starts as badFile, so each failing branch leaves Verdict() explaining why; only
    // the last branch makes it ok.
    verdict.outcome = ReplayVerdict::Outcome::badFile;
    if (!reader.ReadHeader(&header)) {
        verdict.problem = reader.Error();
    } else if (header.gameVersion != kReplayGameVersion) {
        verdict.problem = "recorded by another game version (" + header.gameVersion + ")";
    } else if (expectedFingerprint != 0 && header.dataFingerprint != expectedFingerprint) {
        verdict.problem = "recorded with other game data (pictures or sounds differ)";
    } else {
        verdict.outcome = ReplayVerdict::Outcome::ok;
        // The game's first LoadState gets the text that was saved when recording began.
        savedText = header.stateText;
        return true;
    }
    return false;
}

ReplayVerdict ReplayPlayer::Play(const ReplayProbe& newProbe) {
    Begin(newProbe);
    while (PlayTick()) {
    }
    return verdict;
}

void ReplayPlayer::Begin(const ReplayProbe& newProbe) {
    probe = newProbe;
    activePlayer = this;
    // Must come before the first PlayTick: without it, a quit inside a delivery is not turned into
    // a ReplayQuit for Deliver to catch.
    SetQuitObserver(&ReplayPlayer::OnQuit);
}

bool ReplayPlayer::PlayTick() {
    if (concluded) return false;
    bool decided = false;
    // Reads records until one decides the verdict, or returns after an update delivery so that
    // each call plays one tick; a failed Next leaves decided false for Conclude.
    while (!decided && reader.Next(record)) {
        switch (record->kind) {
        case ReplayKind::checkpoint:
            // A checkpoint record follows the update it checks, so the digest is the state right
            // after that tick; an earlier offTrack fails the first checkpoint reached.
            if (offTrack || probe.Digest() != record->digest) decided = Diverged(record->checkpointTick);
            break;
        case ReplayKind::end:
            decided = Finish(*record, false, 0);
            break;
        default:
            if (!Deliver(*record)) {
                // The game quit: the file must end here, with a quit.
                bool trailer = reader.Next(record) && record->kind == ReplayKind::end;
                // If the record after a quit is not the trailer, the game quit earlier than
                // recorded and diverges at the current tick.
                decided = trailer ? Finish(*record, true, quitStatus) : Diverged(ticks);
            } else if (record->kind == ReplayKind::update) {
                return true;
            }
            break;
        }
    }
    Conclude(decided);
    return false;
}

void ReplayPlayer::Conclude(bool decided) {
    if (!decided) {
        // A reader error outranks offTrack, because the file itself is bad (exit 2).
        if (!reader.Error().empty()) {
            verdict.outcome = ReplayVerdict::Outcome::badFile;
            verdict.problem = reader.Error();
        } else if (offTrack) {
            Diverged(ticks);
        } else {
            // A run stopped without its trailer: everything whole was played.
            verdict.cutShort = true;
            verdict.ticks = ticks;
            verdict.score = probe.Score();
            verdict.digest = probe.Digest();
        }
    }
    concluded = true;
    activePlayer = nullptr;
    SetQuitObserver(nullptr);
}

bool ReplayPlayer::Diverged(int64_t tick) {
    verdict.outcome = ReplayVerdict::Outcome::diverged;
    verdict.divergedTick = tick;
    verdict.ticks = ticks;
    return true;
}

// The end of the record: the game must have ended as it did then, in the
// same state.
bool ReplayPlayer::Finish(const ReplayRecord& end, bool quit, int status) {
    const ReplayTrailer& trailer = end.trailer;
    // A quit's digest and score were taken by OnQuit before the throw unwound the game, at the
    // same moment the recorder's OnQuit wrote its trailer.
    uint64_t digest = quit ? quitDigest : probe.Digest();
    int32_t score = quit ? quitScore : probe.Score();
    // Any mismatch diverges: a quit where the recording had none or the reverse, another exit
    // status, digest or score.
    if (offTrack || quit != trailer.quitInLastDelivery || (quit && status != trailer.exitStatus) ||
        digest != trailer.digest || score != trailer.score) {
        return Diverged(ticks);
    }
    verdict.outcome = ReplayVerdict::Outcome::ok;
    verdict.ticks = ticks;
    verdict.score = score;
    verdict.digest = digest;
    return true;
}

void ReplayPlayer::OnQuit(int status) {
    ReplayPlayer* player = activePlayer;
    // With no active player the observer returns without throwing.
    if (!player) return;
    player->quitDigest = player->probe.Digest();
    player->quitScore = player->probe.Score();
    throw ReplayQuit{status};
}

bool ReplayPlayer::Deliver(const ReplayRecord& r) {
    // Size and joystick answers carry over from record to record until one changes them; the
    // cursors restart at zero because each record holds its own clock and reopen answers.
    if (r.sizeChanged) width = r.width, height = r.height, fullscreen = r.fullscreen;
    if (r.joystickChanged) *joystick = r.joystick;
    runIndex = 0, runUsed = 0, pollIndex = 0, reopenIndex = 0;
    // Counting before the delivery makes Tick() include the running tick, as the recorder counts
    // it on entry.
    if (r.kind == ReplayKind::update) ticks += 1;
    delivering = true;
    try {
        switch (r.kind) {
        case ReplayKind::start: StartGame(); break;
        case ReplayKind::update: UpdateGame(); break;
        case ReplayKind::render: RenderGame(); break;
        case ReplayKind::suspend: SuspendGame(); break;
        case ReplayKind::resume: ResumeGame(); break;
        case ReplayKind::discardGraphics: DiscardGraphics(); break;
        default: DeliverEvent(r.event); break;
        }
    } catch (const ReplayQuit& quit) {
        delivering = false;
        quitStatus = quit.status;
        // The observer is spent by a quit; the next one must be caught too.
        SetQuitObserver(&ReplayPlayer::OnQuit);
        return false;
    }
    delivering = false;
    // Only a delivery that returned normally is checked, and only then do the hooks run.
    CheckDeliveryUsedAnswers();
    if (r.kind == ReplayKind::update && afterTick) afterTick(ticks);
    if (r.kind == ReplayKind::render && afterFrame) afterFrame();
    return true;
}

void ReplayPlayer::DeliverEvent(const ReplayEvent& event) {
    switch (event.kind) {
    case ReplayKind::key: KeyEvent(event.type, event.data); break;
    case ReplayKind::mouse: MouseEvent(event.type, event.data, event.x, event.y); break;
    case ReplayKind::touch: TouchEvent(event.type, event.data, event.x, event.y); break;
    case ReplayKind::motion: MotionEvent(event.type, event.data, event.x, event.y, event.z); break;
    default: break;
    }
}

// A delivery that left recorded answers unasked went another way than before.
void ReplayPlayer::CheckDeliveryUsedAnswers() {
    // runIndex reaches clock.count only when every run was used in full: a last run left partly
    // read leaves it one short, so reading the clock fewer times than recorded diverges too.
    if (runIndex != record->clock.count || reopenIndex != record->reopens.count) offTrack = true;
}

int ReplayPlayer::Millisecs() {
    const ReplayClock& clock = record->clock;
    if (runIndex >= clock.count) {
        // One reading too many goes off track but still answers the last value, so the game can
        // carry on until the verdict.
        offTrack = true;
        return lastClock;
    }
    const ReplayClock::Run& run = clock.runs[runIndex];
    lastClock = run.value;
    // A run answers repeat + 1 readings: with repeat 2, runUsed goes 0, 1, 2, and the third
    // reading moves on to the next run.
    if (runUsed++ == run.repeat) runIndex += 1, runUsed = 0;
    return run.value;
}

bool ReplayPlayer::PollJoystick(int unit, float* joyX, float* joyY, float* joyZ, bool* buttons) {
    // Polls must come in the recorded order of units; pollIndex restarts with each delivery, so
    // every delivery replays the same answers until a record changes them.
    if (pollIndex >= joystick->count || joystick->polls[pollIndex].unit != unit) {
        offTrack = true;
        return false;
    }
    const ReplayJoystick::Answer& answer = joystick->polls[pollIndex++];
    // An absent joystick leaves the output arrays untouched.
    if (!answer.present) return false;
    // Axes are stored stick by stick as x, y, z; bit b of buttons is button b.
    joyX[0] = answer.axes[0], joyY[0] = answer.axes[1], joyZ[0] = answer.axes[2];
    joyX[1] = answer.axes[3], joyY[1] = answer.axes[4], joyZ[1] = answer.axes[5];
    for (int b = 0; b < kJoyButtons; ++b) buttons[b] = (answer.buttons >> b) & 1u;
    return true;
}

// The window does not change here: the sizes come from the record. What the
// reopening sent the game (releases of held keys) is sent again.
void ReplayPlayer::SetDeviceWindow(int, int, int) {
    const ReplayReopens& reopens = record->reopens;
    if (reopenIndex >= reopens.count) {
        offTrack = true;
        return;
    }
    // ends holds running event totals: with ends {2, 5}, the first reopening resends events 0 and
    // 1, and the second resends events 2 to 4.
    int first = reopenIndex == 0 ? 0 : reopens.ends[reopenIndex - 1];
    fullscreen = reopens.fullscreen[reopenIndex];
    int last = reopens.ends[reopenIndex++];
    for (int e = first; e < last; ++e) DeliverEvent(reopens.events[e]);
}

void ReplayPlayer::GetDate(int* date, int length) {
    // Only a question asked inside a delivery counts against the run.
    if (delivering) offTrack = true;
    for (int i = 0; i < length; ++i) date[i] = 0;
}

int ReplayPlayer::SaveState(const String& text) {
    savedText = text;
    return 0;
}

String ReplayPlayer::PathToFilePath(const String& path) {
    // Data paths lead into the player's data folder; other tarvik: paths and the state file get an
    // empty String, and any other path comes back unchanged.
    if (std::optional<String> inData = data::PathInData(path)) return FromUtf8(dataFolder) + u"/" + *inData;
    if (path.rfind(u"tarvik:", 0) == 0 || path == kStateFilePath) return String();
    return path;
}
