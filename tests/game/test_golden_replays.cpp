// The golden replays (tests/replays/*.ztr) play back headless to the digests
// they hold: full games on each difficulty, the title menu with the options
// and the credits, a pause with the curve toy, a resize and full-screen flips
// mid-game. A change that makes them diverge changes the game; if it was
// meant, tools/record-golden-replays records them again.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "application/application.h"
#include "audio/silent_audio.h"
#include "graphics/gl_api.h"
#include "graphics/headless_graphics.h"
#include "host/qv.h"
#include "shell/random.h"
#include "tests/support/replay_session.h"

namespace {

const std::string kFolder = std::string(ZT_SOURCE_DIR) + "/tests/replays";

std::vector<std::string> GoldenReplays() {
    std::vector<std::string> names;
    if (DIR* dir = opendir(kFolder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ztr") == 0) names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const std::string& name) {
    std::ifstream file(kFolder + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class GoldenReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenReplay, PlaysBackToItsDigests) {
    PlayedBack played = PlayBack(ReadFile(GetParam()));
    EXPECT_EQ(played.verdict.outcome, ReplayVerdict::Outcome::ok) << played.verdict.Line();
    EXPECT_FALSE(played.verdict.cutShort);
    EXPECT_GT(played.verdict.ticks, 600);
}

INSTANTIATE_TEST_SUITE_P(Replays, GoldenReplay, ::testing::ValuesIn(GoldenReplays()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.size() - 4);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(GoldenReplays, AllScenariosAreThere) {
    std::vector<std::string> names = GoldenReplays();
    for (const char* scenario : {"game-easy.ztr", "game-normal.ztr", "game-hard.ztr", "title-options-credits.ztr",
                                 "pause-curve-toy.ztr", "resize-fullscreen.ztr"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), scenario), names.end()) << scenario;
    }
}

// One extra random draw in a tick, right after its first reseed, through the
// random module's test hook.
struct ExtraDraw {
    static inline ReplayPlayer* player = nullptr;
    static inline int64_t tick = -1;
    static inline bool drawn = false;
    static void AfterSeed() {
        if (drawn || !player || player->Tick() != tick) return;
        drawn = true;
        random::Rnd();
    }
};

// The ticks of a replay in which the score changed: they draw again after
// the reseed (the sparks of the junk), so an extra draw there changes the game.
std::vector<int64_t> ScoringTicks(const std::string& bytes) {
    std::vector<int64_t> ticks;
    int32_t last = 0;
    PlayBack(bytes, [&](ReplayPlayer& player) {
        player.afterTick = [&](int64_t tick) {
            int32_t score = GameReplayProbe().Score();
            if (score != last) ticks.push_back(tick);
            last = score;
        };
    });
    return ticks;
}

TEST(GoldenReplays, AnExtraRandomDrawDivergesAtTheFirstCheckpointAfterIt) {
    const std::string bytes = ReadFile("game-normal.ztr");
    std::vector<int64_t> scoring = ScoringTicks(bytes);
    // The game reseeds from the clock every tick and its sparks die within
    // about two seconds, so an extra draw leaves no trace for long: the draw
    // goes into a tick shortly before a checkpoint.
    auto later = std::find_if(scoring.begin(), scoring.end(), [](int64_t t) {
        return t > 1000 && kReplayCheckpointTicks - t % kReplayCheckpointTicks <= 30;
    });
    ASSERT_NE(later, scoring.end());
    const int64_t tick = *later;
    const int64_t checkpoint = (tick / kReplayCheckpointTicks + 1) * kReplayCheckpointTicks;
    random::afterSeedForTests = &ExtraDraw::AfterSeed;
    ExtraDraw::tick = tick;
    ExtraDraw::drawn = false;
    PlayedBack played = PlayBack(bytes, [](ReplayPlayer& p) { ExtraDraw::player = &p; });
    random::afterSeedForTests = nullptr;
    ExtraDraw::player = nullptr;
    EXPECT_TRUE(ExtraDraw::drawn);
    EXPECT_EQ(played.verdict.Line(), "replay diverged at tick " + std::to_string(checkpoint)) << "draw in tick " << tick;
}

// The browser cannot block, so it plays a few ticks per animation frame: a
// golden replay played one tick a step ends as a playback in one go does,
// each step one tick further.
TEST(GoldenReplays, PlayedATickAStepEndsWithTheSameVerdict) {
    const std::string bytes = ReadFile("pause-curve-toy.ztr");
    const std::string data = std::string(ZT_SOURCE_DIR) + "/data";
    const std::string whole = PlayBack(bytes).verdict.Line();
    ReplayPlayer player(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), data);
    ASSERT_TRUE(player.Open(DataFingerprint(data)));
    QvGame* previous = QvGame::_game;
    QvGame::_game = &player;
    glapi::UseRecorder(nullptr);
    qvInit();
    StartMyApp();
    app::_delegate->graphics = new HeadlessGraphics(HeadlessGraphics::Pictures::fromHeader);
    app::_delegate->audio = new SilentAudio();

    player.Begin(GameReplayProbe());
    int64_t steps = 0, offStep = 0;
    while (player.PlayTick()) {
        steps += 1;
        if (player.Tick() != steps && offStep == 0) offStep = steps;
    }
    EXPECT_EQ(offStep, 0) << "a step that did not end one tick further";
    EXPECT_EQ(player.Verdict().Line(), whole);
    EXPECT_EQ(steps, player.Verdict().ticks);
    EXPECT_FALSE(player.PlayTick()) << "nothing more once the verdict is in";

    GameDelegate* delegate = app::_delegate;
    delete app::_app;
    ReleaseDelegate(delegate);
    QvGame::_game = previous;
    qvInit();
}

}  // namespace
