// The game at its busiest, kept that busy, for the frame-rate benchmarks of
// the desktop (bench_frame_rate.cpp) and the browser (web_frame_rate.cpp):
// MyApp that starts a game on Hard once loading is done, sets up the busy
// scene of tests/game/busy_game.h -- level 7, sixteen enemies on the rim,
// bullets in flight, the particle pool full -- and before every tick keeps it
// so: the ship cannot die, the grid never empties, and free particle and
// bullet records are filled again.
//
//   class MyBench : public BusyScene {
//       int OnUpdate() override {
//           if (PrepareTick()) { /* the scene is busy from this tick on */ }
//           MyApp::OnUpdate();
//           if (FinishTick()) { /* loading ended in this tick */ }
//           return 0;
//       }
//   };
#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

#include "shell/myapp.h"
#include "shell/random.h"
#include "tests/game/busy_game.h"

class BusyScene : public MyApp {
public:
    // Before MyApp::OnUpdate: true in the tick that made the scene busy.
    bool PrepareTick() {
        switch (stage) {
        case Stage::loading:
            return false;
        case Stage::startGame:
            difficulty = 3;  // Hard
            mode = 11;       // this tick's dispatch starts the game
            stage = Stage::makeBusy;
            return false;
        case Stage::makeBusy:
            player[PlayerEl::level] = 6;
            Refill();  // level 7 on Hard: sixteen enemies
            BusyGame::MakeBusy(*this);
            SeedRnd(1234);
            PlayTune(u"clustered", 1);  // the level's tune, as after an opening
            SaveScene();
            stage = Stage::busy;
            return true;
        case Stage::busy:
            KeepBusy();
            return false;
        }
        return false;
    }

    // After MyApp::OnUpdate: true in the tick whose loader stage ended loading.
    bool FinishTick() {
        if (stage != Stage::loading || loadStage != 0) return false;
        stage = Stage::startGame;
        return true;
    }

private:
    enum class Stage { loading, startGame, makeBusy, busy };
    static constexpr int kBulletSlotsFrom = 16, kLastObjectSlot = 50;
    static constexpr int kFewestPieces = 24;  // below this the grid is filled again
    static constexpr int kGridSide = 12;

    void SaveScene() {
        std::copy(std::begin(grid), std::end(grid), savedGrid.begin());
        std::copy(std::begin(objects), std::end(objects), savedObjects.begin());
        std::copy(std::begin(particles), std::end(particles), savedParticles.begin());
    }

    // Puts a saved record back where the game has freed it.
    static void RefillRecord(float* records, const std::vector<float>& saved, int index, float kind) {
        float* record = records + kRecordFloats * index;
        const float* from = saved.data() + kRecordFloats * index;
        if (record[0] == 0 && from[0] == kind) std::copy(from, from + kRecordFloats, record);
    }

    void KeepBusy() {
        // The ship is hit but never dies, so the game never ends.
        player[PlayerEl::lives] = 3;
        player[PlayerEl::deathTime] = 0;
        int pieces = 0;
        for (int j = 0; j < kGridSide; ++j) {
            for (int i = 0; i < kGridSide; ++i) pieces += grid[(j * kGridRowCells + i) * kRecordFloats] != 0;
        }
        if (pieces < kFewestPieces) std::copy(savedGrid.begin(), savedGrid.end(), std::begin(grid));
        for (int r = 0; r <= lastParticle; ++r) {
            const float type = savedParticles[kRecordFloats * r];
            RefillRecord(particles, savedParticles, r, type);
        }
        for (int s = kBulletSlotsFrom; s <= kLastObjectSlot; ++s) RefillRecord(objects, savedObjects, s, 10);
    }

    Stage stage = Stage::loading;
    std::vector<float> savedGrid = std::vector<float>(kGridFloats);
    std::vector<float> savedObjects = std::vector<float>(kPoolFloats);
    std::vector<float> savedParticles = std::vector<float>(kPoolFloats);
};
