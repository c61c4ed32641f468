// A recorded run plays back to the same state: the same ticks, score, digest
// and saved text; a run that goes another way is caught at the first
// checkpoint after it strayed.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/key_space.h"
#include "shell/assets.h"

#include "shell/random.h"
#include "tests/support/replay_session.h"

namespace {

constexpr int kEscape = VirtualKey::escape, kSpace = VirtualKey::space, kLeft = VirtualKey::left, kUp = VirtualKey::up,
              kRight = VirtualKey::right, kDown = VirtualKey::down, kF11 = VirtualKey::f11;

struct Recorded {
    std::string bytes;
    int64_t ticks = 0;
    int score = 0;
    uint64_t digest = 0;
    String saved;
    std::vector<int64_t> scoringTicks;  // ticks that collected junk
    int fullscreenAfterFlip = 0;        // the game's own record of it
};

// The title menu, a game on Normal with steering, a pause, a lost focus, a
// resize and a full-screen flip with a key held, about 1500 ticks in all.
Recorded RecordSampleRun() {
    Recorded out;
    RecordedRun run;
    run.LoadFully();
    run.Passes(30);
    run.Tap(kSpace);  // start on the wheel's difficulty
    run.Passes(90);
    for (int turn = 0; turn < 6; ++turn) {
        run.Tap(turn % 2 ? kLeft : kRight, 12 + 5 * turn);
        run.host.MouseEvent(kMouseMoveEvent, -1, 100.0f + turn, 200.5f);
        for (int pass = 0; pass < 40; ++pass) {
            int score = run.game->score;
            run.Pass();
            if (run.game->score != score) out.scoringTicks.push_back(run.recorder.Ticks());
        }
    }
    run.Tap(kEscape);  // pause
    run.Tap(kDown);
    run.Passes(60);
    run.host.SuspendGame();
    run.Passes(3);
    run.host.ResumeGame();
    run.Tap(kEscape);  // back to the game
    run.host.SetWindowSize(1280, 720);
    run.Passes(200);
    run.Press(kUp);
    run.Tap(kF11);  // full screen with the up key held
    run.Release(kUp);
    out.fullscreenAfterFlip = run.game->isFullscreen;
    for (int pass = 0; pass < 400; ++pass) {
        int score = run.game->score;
        if (pass % 50 == 0) run.Press(pass % 100 ? kLeft : kRight);
        if (pass % 50 == 20) run.Release(pass % 100 > 50 ? kLeft : kRight);
        run.Pass();
        if (run.game->score != score) out.scoringTicks.push_back(run.recorder.Ticks());
    }
    out.ticks = run.recorder.Ticks();
    out.score = run.game->score;
    out.digest = StateDigest(*run.game);
    out.bytes = run.Finish();
    out.saved = run.host.LoadState();
    return out;
}

const Recorded& SampleRun() {
    static const Recorded recorded = RecordSampleRun();
    return recorded;
}

TEST(RecordPlayback, ARecordedRunPlaysBackToTheSameState) {
    const Recorded& recorded = SampleRun();
    ASSERT_GT(recorded.ticks, 2 * kReplayCheckpointTicks);
    PlayedBack played = PlayBack(recorded.bytes);
    ASSERT_EQ(played.verdict.outcome, ReplayVerdict::Outcome::ok) << played.verdict.Line();
    EXPECT_EQ(played.verdict.ticks, recorded.ticks);
    EXPECT_EQ(played.verdict.score, recorded.score);
    EXPECT_EQ(played.verdict.digest, recorded.digest);
    EXPECT_FALSE(recorded.saved.empty()) << "the run saved on suspension";
    EXPECT_EQ(played.savedText, recorded.saved);
}

// The recorder stands between the host and the game: whatever it answers
// for the host must be the host's answer, or recording changes the game.
TEST(RecordPlayback, RecordingPassesOnThatTheWindowWentFullScreen) {
    EXPECT_EQ(SampleRun().fullscreenAfterFlip, 1);
}

// One extra draw right after the first reseed of a tick. The stars reseed
// from the clock at the start of every game tick, so the draw changes the
// game only in a tick that draws again afterwards: one that collects junk
// (its points particle spins at random).
struct ExtraDraw {
    static inline ReplayPlayer* player = nullptr;
    static inline int64_t tick = 0;
    static inline bool drawn = false;
    static void AfterSeed() {
        if (drawn || !player || player->Tick() != tick) return;
        drawn = true;
        random::Rnd();
    }
};

TEST(RecordPlayback, AnExtraRandomDrawDivergesAtTheNextCheckpoint) {
    const Recorded& recorded = SampleRun();
    ASSERT_FALSE(recorded.scoringTicks.empty());
    ASSERT_LT(recorded.scoringTicks.front(), kReplayCheckpointTicks);
    ASSERT_GT(recorded.scoringTicks.back(), kReplayCheckpointTicks);
    random::afterSeedForTests = &ExtraDraw::AfterSeed;
    for (int64_t tick : {recorded.scoringTicks.front(), recorded.scoringTicks.back()}) {
        // A checkpoint ends its own tick; after the last one the trailer judges.
        int64_t expected = std::min((tick + kReplayCheckpointTicks - 1) / kReplayCheckpointTicks * kReplayCheckpointTicks,
                                    recorded.ticks);
        ExtraDraw::tick = tick;
        ExtraDraw::drawn = false;
        PlayedBack played = PlayBack(recorded.bytes, [](ReplayPlayer& p) { ExtraDraw::player = &p; });
        EXPECT_TRUE(ExtraDraw::drawn) << tick;
        EXPECT_EQ(played.verdict.Line(), "replay diverged at tick " + std::to_string(expected)) << tick;
        EXPECT_EQ(played.verdict.ExitStatus(), 1);
    }
    random::afterSeedForTests = nullptr;
    ExtraDraw::player = nullptr;
}

// A run killed mid-write plays back what is whole, and says nothing is wrong.
TEST(RecordPlayback, ARunCutShortPlaysBackUpToItsLastWholeRecord) {
    const Recorded& recorded = SampleRun();
    std::string cut = recorded.bytes.substr(0, recorded.bytes.size() * 2 / 3);
    PlayedBack played = PlayBack(cut);
    EXPECT_EQ(played.verdict.outcome, ReplayVerdict::Outcome::ok) << played.verdict.Line();
    EXPECT_TRUE(played.verdict.cutShort);
    EXPECT_GT(played.verdict.ticks, 0);
    EXPECT_LT(played.verdict.ticks, recorded.ticks);
}

TEST(RecordPlayback, AFileOfAnotherGameIsRefused) {
    std::string bytes = SampleRun().bytes;
    bytes[11] = 'X';  // the game version's first letter; the checksum no longer matches either
    PlayedBack played = PlayBack(bytes);
    EXPECT_EQ(played.verdict.outcome, ReplayVerdict::Outcome::badFile);
    EXPECT_EQ(played.verdict.ExitStatus(), 2);
    EXPECT_FALSE(played.verdict.problem.empty());
}

// The picture's signature and header chunk, then a data chunk of bytes that
// are no zlib stream, and the end chunk.
std::string DamagedInsideItsPixels(const std::filesystem::path& picture) {
    std::ifstream whole(picture, std::ios::binary);
    std::string png(std::istreambuf_iterator<char>(whole), {});
    std::string damaged = png.substr(0, 33);
    damaged += std::string("\0\0\0\x10IDAT", 8) + std::string(16, '\xFF') + std::string(4, '\0');
    damaged += std::string("\0\0\0\0IEND", 8) + std::string(4, '\0');
    return damaged;
}

// A data folder like the game's but with the game's sprite sheet damaged
// inside its compressed pixels: the header is whole, the pixels cannot be
// decoded, so a real run leaves that bank empty.
struct DamagedSpritesData {
    DamagedSpritesData() {
        char pattern[] = "/tmp/zt-damaged-data-XXXXXX";
        folder = mkdtemp(pattern);
        const std::filesystem::path source = std::string(ZT_SOURCE_DIR) + "/data", copy = folder;
        const std::string sheets[] = {"gfx.png", "gfx-hd.png", "gfx-hd2.png"};  // every resolution
        for (const auto& entry : std::filesystem::directory_iterator(source)) {
            const std::string name = entry.path().filename();
            if (std::find(std::begin(sheets), std::end(sheets), name) != std::end(sheets)) {
                std::ofstream(copy / name, std::ios::binary) << DamagedInsideItsPixels(entry.path());
            } else {
                std::filesystem::create_symlink(entry.path(), copy / name);
            }
        }
        current = folder;
    }
    ~DamagedSpritesData() { std::filesystem::remove_all(folder); }

    std::string folder;
    static inline std::string current;  // where the recording's host finds its data
};

class DamagedSpritesHost : public FakeHost {
public:
    DamagedSpritesHost() { dataFolder = DamagedSpritesData::current; }
};

TEST(RecordPlayback, APictureDamagedInsideItsPixelsPlaysBackAsInARealRun) {
    DamagedSpritesData data;
    std::string bytes;
    uint64_t digest = 0;
    {
        RecordedRunOn<DamagedSpritesHost> run;
        run.LoadFully();
        ASSERT_EQ(run.game->images[kBankGame], nullptr) << "the damaged sprites must not load";
        run.Passes(kReplayCheckpointTicks + 20);
        digest = StateDigest(*run.game);
        bytes = run.Finish();
    }
    PlayedBack played = PlayBack(bytes, nullptr, data.folder);
    EXPECT_EQ(played.verdict.outcome, ReplayVerdict::Outcome::ok) << played.verdict.Line();
    EXPECT_EQ(played.verdict.digest, digest);
}

}  // namespace
