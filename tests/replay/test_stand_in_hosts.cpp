// The recorder and the player stand in for the real host: the recorder
// passes every call it does not note on to the real host, and the player
// answers every call itself or leaves it to QvGame for a stated reason.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "host/qvgame_virtuals.h"
#include "shell/globals.h"
#include "tests/support/replay_session.h"

namespace {

struct HostDied {};

// A real host whose end the test can see.
class DyingHost : public FakeHost {
public:
    [[noreturn]] void Die(const ThrowableObject&) override { throw HostDied{}; }
};

struct PreparingGame : QvGameDelegate {
    void PrepareGame(int width, int height) override { prepared = {width, height}; }
    std::pair<int, int> prepared{0, 0};
};

}  // namespace

// PrepareGame and Die were once left to QvGame's own, on the recorder's
// unused state: the game was never prepared, and a death skipped the host's.
TEST(ReplayRecorder, PassesPrepareGameAndDieToTheRealHost) {
    DyingHost host;
    ReplayRecorder recorder;
    recorder.StartInMemory(&host, ReplayProbe{}, 0);
    PreparingGame game;
    recorder.SetDelegate(&game);

    recorder.PrepareGame(800, 600);
    EXPECT_EQ(game.prepared, std::make_pair(800, 600));
    EXPECT_THROW(recorder.Die(ThrowableObject{}), HostDied);
}

namespace {

// What a playback leaves to QvGame's own answer, and why that answer is right.
constexpr char kHostState[] = "the player is the game's only host: QvGame keeps this state";
constexpr char kGuarded[] = "recorded deliveries pass QvGame's guards, as the real host's did";
constexpr char kFromData[] = "read through PathToFilePath, which the player maps to the data folder";
constexpr char kNoWindow[] = "the player has no window of its own";
constexpr char kModes[] = "not recorded, so none: the game asks them only for a window size, which the record answers";
const std::map<std::string, const char*> kLeftToQvGame = {
    {"SetDelegate", kHostState},     {"Delegate", kHostState},        {"SetKeyboardEnabled", kHostState},
    {"KeyboardEnabled", kHostState}, {"SetUpdateRate", kHostState},   {"UpdateRate", kHostState},
    {"Started", kHostState},         {"Suspended", kHostState},       {"LoadString", kFromData},
    {"OpenFile", kFromData},         {"LoadData", kFromData},         {"LoadKeptData", kFromData},
    {"DecodeImageData", kFromData},  {"LoadAudioInto", kFromData},
    {"SetMouseVisible", kNoWindow},  {"SetSwapInterval", kNoWindow},  {"GetDisplayModes", kModes},
    {"GetDesktopMode", kModes},
    {"Die", "ends in QuitProcess, which the player catches as the game's quit"},
    {"PrepareGame", "never recorded: it prepares devices, not the game's state"},
    {"StartGame", kGuarded},         {"SuspendGame", kGuarded},       {"ResumeGame", kGuarded},
    {"UpdateGame", kGuarded},        {"RenderGame", kGuarded},        {"KeyEvent", kGuarded},
    {"MouseEvent", kGuarded},        {"TouchEvent", kGuarded},        {"MotionEvent", kGuarded},
    {"DiscardGraphics", kGuarded},
};

}  // namespace

// A host call added later, or one forgotten, fails here until it is answered
// from the record or its QvGame answer is shown right above (the date once
// came from the wall clock).
TEST(ReplayPlayer, AnswersEveryHostCallItselfOrLeavesItToQvGameOnPurpose) {
#define ZT_ANSWERED(Return, Name, Params, Args) {#Name, DeclaredIn<ReplayPlayer>(&ReplayPlayer::Name)},
    const std::pair<std::string, bool> kAnsweredByThePlayer[] = {
        ZT_QVGAME_SERVICES(ZT_ANSWERED) ZT_QVGAME_EVENTS(ZT_ANSWERED)};
#undef ZT_ANSWERED
    for (const auto& [name, answered] : kAnsweredByThePlayer) {
        const bool onPurpose = kLeftToQvGame.count(name) != 0;
        EXPECT_NE(answered, onPurpose) << name
                                       << (answered ? ": answered by the player, yet listed as left to QvGame"
                                                    : ": left to QvGame; answer it from the record or say why not");
    }
}

namespace {

// The game as it is, but reading the date every tick.
class DatedApp : public MyApp {
public:
    int OnUpdate() override {
        int date[7];
        app::GetDate(date, 7);
        return MyApp::OnUpdate();
    }
};

void StartDatedApp() {
    InitModuleGlobals();
    InitGameGlobals();
    new DatedApp();
}

}  // namespace

// A replay holds no date, so a game that reads it cannot be played back: the
// playback says so instead of handing it today's.
TEST(ReplayPlayer, AGameReadingTheDateLeavesTheRecord) {
    std::string bytes;
    {
        RecordedRun run;
        run.LoadFully();
        run.Passes(20);
        bytes = run.Finish();
    }
    const std::string data = std::string(ZT_SOURCE_DIR) + "/data";
    const struct {
        void (*createApp)();
        ReplayVerdict::Outcome outcome;
    } kCases[] = {{&StartMyApp, ReplayVerdict::Outcome::ok}, {&StartDatedApp, ReplayVerdict::Outcome::diverged}};
    for (const auto& c : kCases) {
        auto player = std::make_unique<ReplayPlayer>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), data);
        ASSERT_TRUE(player->Open());
        const ReplayVerdict verdict = PlayReplayHeadless(*player, c.createApp, GameReplayProbe());
        EXPECT_EQ(verdict.outcome, c.outcome) << verdict.Line();
    }
}
