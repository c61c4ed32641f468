// Records the golden replays with a scripted player on the headless host:
//
//   build/tests/record_golden_replays tests/replays      # tools/record-golden-replays
//
// Each scenario drives the game only through what a player hands it (keys, a
// pad's stick, the window's size and focus) and is written as <name>.ztr.
// The full games steer with a pad: an autopilot flies to the nearest junk and
// out of the way of bullets until level 3 has begun, then into the bullets
// until every ship is lost. Run it again after a deliberate change of the
// gameplay, and commit the files it writes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "host/key_space.h"
#include "shell/globals.h"
#include "tests/support/replay_session.h"

namespace {

constexpr int kEscape = VirtualKey::escape, kSpace = VirtualKey::space, kLeft = VirtualKey::left, kUp = VirtualKey::up,
              kRight = VirtualKey::right, kDown = VirtualKey::down, kF11 = VirtualKey::f11;
constexpr int kGridCells = 12, kGridRowCells = 32;
constexpr float kGridOrigin = -92, kCellPitch = 16;
constexpr int kBullet = 10;
constexpr int kLastObjectSlot = 50;

// A host with one pad whose left stick the autopilot moves.
class PilotHost : public FakeHost {
public:
    bool PollJoystick(int unit, float* joyX, float* joyY, float* joyZ, bool* buttons) override {
        if (unit != 0 || !padConnected) return false;
        joyX[0] = stickX, joyY[0] = stickY;
        joyX[1] = joyY[1] = joyZ[0] = joyZ[1] = 0;
        for (int b = 0; b < 32; ++b) buttons[b] = false;
        return true;
    }

    bool padConnected = false;
    float stickX = 0, stickY = 0;  // the pad's own sense: y up positive
};

using Run = RecordedRunOn<PilotHost>;

struct Vec {
    float x, y;
};

float Length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The steering a free ship wants: away from a bullet about to hit, else
// towards the nearest junk (or, with seekBullets, into the nearest bullet).
Vec WantedDirection(const MyApp& game, bool seekBullets) {
    const float* p = game.player;
    const Vec ship{p[PlayerEl::x], p[PlayerEl::y]};
    Vec best{0, 0};
    float bestDistance = 1e9f;
    for (int s = 0; s <= kLastObjectSlot; ++s) {
        const float* o = game.objects + MyApp::kRecordFloats * s;
        if (o[ObjectEl::kind] != kBullet) continue;
        Vec toShip{ship.x - o[ObjectEl::x], ship.y - o[ObjectEl::y]};
        Vec velocity{o[ObjectEl::vx], o[ObjectEl::vy]};
        float speed = Length(velocity);
        if (speed <= 0) continue;
        float along = (toShip.x * velocity.x + toShip.y * velocity.y) / speed;
        float across = (toShip.x * velocity.y - toShip.y * velocity.x) / speed;
        if (seekBullets) {
            float d = Length(toShip);
            if (d < bestDistance) bestDistance = d, best = {-toShip.x, -toShip.y};
        } else if (along > -8 && along < 90 && std::fabs(across) < 22) {
            // Sideways, to the side the ship already is on.
            float side = across >= 0 ? 1.0f : -1.0f;
            return {velocity.y * side, -velocity.x * side};
        }
    }
    if (seekBullets && bestDistance < 1e9f) return best;
    for (int j = 0; j < kGridCells; ++j) {
        for (int i = 0; i < kGridCells; ++i) {
            if (game.grid[(j * kGridRowCells + i) * MyApp::kRecordFloats] == 0) continue;
            Vec cell{jscrw * 0.5f + kGridOrigin + kCellPitch * static_cast<float>(i),
                     jscrh * 0.5f + kGridOrigin + kCellPitch * static_cast<float>(j)};
            Vec to{cell.x - ship.x, cell.y - ship.y};
            float d = Length(to);
            if (d < bestDistance) bestDistance = d, best = to;
        }
    }
    return best;
}

// Sets the pad's stick for the next tick: the autopilot while a game runs,
// centred otherwise.
void Steer(Run& run, bool seekBullets) {
    MyApp& game = *run.game;
    PilotHost& host = run.host;
    host.stickX = host.stickY = 0;
    if (game.mode != 10 || game.paused || game.gameEnded) return;
    Vec want = WantedDirection(game, seekBullets);
    float length = Length(want);
    if (length < 0.5f) return;
    host.stickX = want.x / length;
    // The game reads the stick's y downwards unless the player flipped it.
    host.stickY = (game.settings[15] != 0 ? 1.0f : -1.0f) * want.y / length;
}

void Fly(Run& run, int passes, bool seekBullets = false) {
    for (int i = 0; i < passes; ++i) {
        Steer(run, seekBullets);
        run.Pass();
    }
    run.host.stickX = run.host.stickY = 0;
}

int Level(Run& run) { return static_cast<int>(run.game->player[PlayerEl::level]); }

// A scenario that did not reach what it is for must not become a golden replay.
bool Expect(bool condition, const char* what) {
    if (!condition) fprintf(stderr, "scripted player: %s did not happen\n", what);
    return condition;
}

// From the title: the wheel to a difficulty (1 Easy .. 3 Hard), then start.
void StartGame(Run& run, int difficulty) {
    run.host.padConnected = true;
    run.LoadFully();
    run.Passes(30);
    if (difficulty == 1) run.Tap(kUp);
    if (difficulty == 3) run.Tap(kDown);
    run.Passes(30);
    run.Tap(kSpace);
    for (int i = 0; i < 200 && run.game->mode != 10; ++i) run.Pass();
}

bool Write(const std::string& folder, const char* name, Run& run) {
    std::string bytes = run.Finish();
    std::string path = folder + "/" + name + ".ztr";
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = fclose(file) == 0 && written;
    printf("%s: %lld ticks, score %d, level %d, %zu bytes\n", path.c_str(),
           static_cast<long long>(run.recorder.Ticks()), run.game->score, Level(run), bytes.size());
    return written;
}

// A whole game: past the start of level 3, then every ship lost, the score
// entered into the lists and the title back.
bool FullGame(const std::string& folder, const char* name, int difficulty) {
    Run run;
    StartGame(run, difficulty);
    int reached = 0;
    for (int pass = 0; pass < 60 * 60 * 20 && run.game->gameEnded == 0; ++pass) {
        reached = std::max(reached, Level(run));
        // On level 3, once its opening is over, the pilot stops dodging.
        bool done = reached >= 3 && run.game->player[PlayerEl::levelTime] >= 0;
        Fly(run, 1, done);
    }
    for (int i = 0; i < 600 && !(run.game->mode == 1 && run.game->gameOverTime == 0); ++i) run.Pass();
    run.Passes(60);
    bool entered = false;
    for (int i = 0; i < 10; ++i) entered = entered || run.game->highscores[(difficulty - 1) * 10 + i] == run.game->score;
    if (reached < 3 || run.game->mode != 1 || !entered || run.game->score == 0) {
        fprintf(stderr, "%s: the game went wrong (level %d, mode %d, score %d)\n", name, reached, run.game->mode,
                run.game->score);
        return false;
    }
    return Write(folder, name, run);
}

// The title: the options overlay (two settings changed) and the credits page.
bool TitleMenu(const std::string& folder) {
    Run run;
    run.LoadFully();
    run.Passes(60);
    run.Tap(kLeft);  // focus on the options cog
    run.Tap(kSpace);
    run.Passes(40);
    bool opened = Expect(run.game->optionsOpen == 1, "the options overlay");
    run.Tap(kDown);
    run.Tap(kRight);
    run.Passes(20);
    run.Tap(kDown);
    run.Tap(kLeft);
    run.Passes(40);
    run.Tap(kEscape);  // closes the overlay
    run.Passes(60);
    run.Tap(kRight);
    run.Tap(kRight);  // focus on the side panel
    bool closed = Expect(run.game->optionsOpen == 0, "closing the options");
    run.Tap(kSpace);  // the credits
    run.Passes(400);
    bool credits = Expect(run.game->creditsOpen == 1, "the credits page");
    run.Tap(kEscape);
    run.host.MouseEvent(kMouseMoveEvent, -1, 320, 240);
    run.Passes(120);
    bool back = Expect(run.game->creditsOpen == 0 && run.game->mode == 1, "back to the title");
    return opened && closed && credits && back && Write(folder, "title-options-credits", run);
}

// A game paused; the curve toy's radius and speed changed; the game resumed.
bool PauseToy(const std::string& folder) {
    Run run;
    StartGame(run, 2);
    Fly(run, 300);
    run.Tap(kEscape);
    run.Passes(30);
    bool paused = Expect(run.game->paused == 1, "the pause");
    const float radius = run.game->toyRadius, speed = run.game->toySpeed;
    run.Press(kUp);
    run.Passes(40);
    run.Release(kUp);
    run.Press(kRight);
    run.Passes(60);
    run.Release(kRight);
    run.Passes(200);
    bool toy = Expect(run.game->toyRadius != radius && run.game->toySpeed != speed, "the curve toy's change");
    run.Tap(kEscape);  // back to the game
    Fly(run, 300);
    bool resumed = Expect(run.game->paused == 0 && run.game->mode == 10, "the game going on");
    return paused && toy && resumed && Write(folder, "pause-curve-toy", run);
}

// A game whose window is resized, flipped to full screen and back, and loses
// the focus for a moment.
bool ResizeAndFullScreen(const std::string& folder) {
    Run run;
    StartGame(run, 2);
    Fly(run, 300);
    run.host.SetWindowSize(1280, 720);
    Fly(run, 300);
    run.Tap(kF11);
    Fly(run, 300);
    bool fullScreen = Expect(run.game->isFullscreen == 1 && run.host.width == 1920, "full screen");
    run.host.SuspendGame();
    run.Passes(5);
    run.host.ResumeGame();
    run.Tap(kEscape);
    Fly(run, 100);
    run.Tap(kF11);
    Fly(run, 300);
    bool windowed = Expect(run.game->isFullscreen == 0 && run.game->mode == 10 && run.game->lastDevWidth == 640,
                           "the game going on in a window again");
    return fullScreen && windowed && Write(folder, "resize-fullscreen", run);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    bool ok = TitleMenu(folder) && PauseToy(folder) && ResizeAndFullScreen(folder) &&
              FullGame(folder, "game-easy", 1) && FullGame(folder, "game-normal", 2) &&
              FullGame(folder, "game-hard", 3);
    return ok ? 0 : 1;
}
