// Particles: throwing into the pool, moving, fading and freeing.
#include <cmath>

#include "game/particles.h"
#include "shell/numeric.h"
#include "tests/game/play_fixture.h"

namespace {

// The bank that particle images are looked up in when a test checks what was drawn.
constexpr int kParts = 96;

using ParticleTest = PlayTest;

// Record 250 is the top of the pool (a full pool holds 251), so marking it busy forces the throw
// down to 249, and the next free record after that is 248.
TEST_F(ParticleTest, AThrowTakesTheHighestFreeRecordAndDrawsInOrder) {
    Particle(250)[ParticleEl::type] = 6;  // busy
    const int32_t seed = 4242;
    // UnitsFrom predicts the units the random module gives after this seed; setting the seed to
    // match makes the throw draw exactly r[0..3], in that order: rotation, spin, life, frame.
    auto r = UnitsFrom(seed, 4);
    random::Seed = seed;
    game->ThrowParticle(100, 50, 5, 4, 90, 2);
    const float* p = Particle(249);
    EXPECT_EQ(p[ParticleEl::type], 5.0f);
    EXPECT_EQ(p[ParticleEl::x], 100.0f);
    EXPECT_EQ(p[ParticleEl::y], 50.0f);
    // Speed 2 at 90 degrees gives vx = 2·sin 90 = 2 and vy = −2·cos 90 = 0.
    EXPECT_NEAR(p[ParticleEl::vx], 2, 1e-6);  // 90 degrees: to the right
    EXPECT_NEAR(p[ParticleEl::vy], 0, 1e-6);
    EXPECT_FLOAT_EQ(p[ParticleEl::rotation], 360 * r[0]);
    EXPECT_FLOAT_EQ(p[ParticleEl::spin], -8 + 16 * r[1]);
    EXPECT_FLOAT_EQ(p[ParticleEl::life], 0.7f + 0.6f * r[2]);
    EXPECT_EQ(p[ParticleEl::colour], 4.0f);
    EXPECT_EQ(p[ParticleEl::frame], std::floor(255.99f * r[3]));
    EXPECT_EQ(game->FreeParticle(), 248);
}

// Replays depend on the order of the draws: speed, then direction, then colour.
TEST_F(ParticleTest, ASparkDrawsItsSpeedThenItsDirectionThenItsColour) {
    struct Case {
        SparkDraw spark;
        float direction;
    };
    // In the second case speed is 0.5 + 1.0·r[0], the heading is 171 − 3 + 6·r[1] (168 to 174),
    // and the colour is floor(3 + 2.99·r[2]), so 3 to 5.
    const Case cases[] = {
        {{5, {0.25f, 0.75f}, {0, 360}, {1, 9.99f}}, 0},    // any direction, any colour
        {{3, {0.5f, 1.5f}, {-3, 3}, {3, 5.99f}}, 171},     // a fan around a heading
        {{6, {1.25f, 2.75f}, {0, 360}, {1, 2.99f}}, 0},
    };
    for (const Case& c : cases) {
        for (int32_t seed : {1, 4242, -99}) {
            // A cleared pool puts each spark in record 250, the highest free one.
            std::fill(std::begin(game->particles), std::end(game->particles), 0.0f);
            auto r = UnitsFrom(seed, 3);
            random::Seed = seed;
            ThrowSpark(*game, 40, 60, c.spark, c.direction);
            const SparkDraw& s = c.spark;
            float speed = s.speed.low + (s.speed.high - s.speed.low) * r[0];
            float angle = c.direction + (s.angle.low + (s.angle.high - s.angle.low) * r[1]);
            float colour = std::floor(s.colour.low + (s.colour.high - s.colour.low) * r[2]);
            const float* p = Particle(250);
            EXPECT_EQ(p[ParticleEl::type], static_cast<float>(s.type));
            EXPECT_EQ(p[ParticleEl::x], 40.0f);
            // Exact equality holds because the expectation uses the same SinDeg and CosDeg as the
            // throw.
            EXPECT_EQ(p[ParticleEl::vx], speed * SinDeg(angle)) << "seed " << seed;
            EXPECT_EQ(p[ParticleEl::vy], -speed * CosDeg(angle)) << "seed " << seed;
            EXPECT_EQ(p[ParticleEl::colour], colour) << "seed " << seed;
        }
    }
}

// Type 3 takes its rotation from the start height (200 ± 16, using the third draw) and has no
// spin; its life uses the fourth draw.
TEST_F(ParticleTest, SlowingSparksKeepARotationTakenFromTheirStartHeight) {
    const int32_t seed = 77;
    auto r = UnitsFrom(seed, 5);
    random::Seed = seed;
    game->ThrowParticle(10, 200, 3, 1, 0, 1);
    const float* p = Particle(250);
    EXPECT_NEAR(p[ParticleEl::vy], -1, 1e-6);  // 0 degrees: up
    EXPECT_FLOAT_EQ(p[ParticleEl::rotation], 200 + (-16 + 32 * r[2]));
    EXPECT_EQ(p[ParticleEl::spin], 0.0f);
    EXPECT_FLOAT_EQ(p[ParticleEl::life], 0.7f + 0.6f * r[3]);
}

TEST_F(ParticleTest, AFullPoolDropsThrowsWithoutDrawingRandomNumbers) {
    // lastParticle + 1 throws fill every record.
    for (int i = 0; i <= game->lastParticle; ++i) game->ThrowParticle(0, 0, 5, 1, 0, 1);
    EXPECT_EQ(BusyParticles(), 251);
    EXPECT_EQ(game->FreeParticle(), -1);
    const int32_t seed = random::Seed;
    // A throw into a full pool must leave the seed alone, or every later draw would shift.
    game->ThrowParticle(0, 0, 6, 1, 0, 1);
    EXPECT_EQ(random::Seed, seed);
    EXPECT_EQ(BusyParticles(), 251);
}

TEST_F(ParticleTest, ParticlesMoveSpinAndDrawByKind) {
    struct Case {
        int type;
        float vxAfter;  // slowing sparks lose 5% a tick
        float size;
    };
    // Only type 3 slows: 2 · 0.95 = 1.9. Type 7 draws at three times the size of the others.
    const Case cases[] = {{3, 1.9f, 0.5f}, {5, 2, 0.5f}, {6, 2, 0.5f}, {7, 2, 1.5f}};
    for (const Case& c : cases) {
        float* p = Particle(10);
        const float record[10] = {static_cast<float>(c.type), 100, 100, 2, -1, 30, 4, 1.2f, 2, 17};
        std::copy(record, record + 10, p);
        // An empty draw list leaves only this pass's drawing for Images to find.
        game->drawLength = 0;
        // Each record moves once by its velocity and spin: x 100 + 2, y 100 − 1, rotation 30 + 4.
        game->DoParticles(1.5f);
        EXPECT_EQ(p[ParticleEl::x], 102.0f);
        EXPECT_EQ(p[ParticleEl::y], 99.0f);
        EXPECT_EQ(p[ParticleEl::rotation], 34.0f);
        EXPECT_FLOAT_EQ(p[ParticleEl::vx], c.vxAfter) << "type " << c.type;
        auto drawn = Images(kParts, 17);
        ASSERT_EQ(drawn.size(), 1u) << "type " << c.type;
        EXPECT_EQ(drawn[0][kRotation], 34.0f);
        EXPECT_EQ(drawn[0][kScaleX], c.size);
        EXPECT_EQ(drawn[0][kAlpha], 1.0f);  // life above 1 shows as 1
        EXPECT_EQ(drawn[0][kRed], 255.0f);  // colour 2: orange
        EXPECT_EQ(drawn[0][kGreen], 127.5f);
        EXPECT_FLOAT_EQ(drawn[0][kBlue], 25.5f);
        p[ParticleEl::type] = 0;
    }
}

TEST_F(ParticleTest, ParticlesFadeAndFreeThemselves) {
    struct Case {
        int type;
        float life;
        int ticks;  // until the record is free
    };
    // Type 5 loses about 0.03 of life a tick (0.7 is gone in 24), the others 0.01 (0.705 in 71,
    // 0.505 in 51, 1.005 in 101).
    const Case cases[] = {{5, 0.7f, 24}, {3, 0.705f, 71}, {6, 0.505f, 51}, {99, 1.005f, 101}};
    for (const Case& c : cases) {
        float* p = Particle(0);
        p[ParticleEl::type] = static_cast<float>(c.type);
        p[ParticleEl::life] = c.life;
        int ticks = 0;
        // The 500-tick cap stops the loop if a record never frees itself.
        while (p[ParticleEl::type] != 0 && ticks < 500) {
            game->drawLength = 0;
            game->DoParticles(1);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks) << "type " << c.type;
    }
}

TEST_F(ParticleTest, AScoreNumberIsTextThatNeverTurns) {
    // A score number is drawn as text, so the game's font must be loaded.
    UseGameFont();
    float* p = Particle(3);
    // Type 99 with a frame of 100 shows the number 100, moving up by 0.25 and spinning by 5.
    const float record[10] = {99, 200, 100, 0, -0.25f, 10, 5, 1, 3, 100};
    std::copy(record, record + 10, p);
    game->DoParticles(1);
    EXPECT_EQ(p[ParticleEl::y], 99.75f);
    // The record's rotation still advances to 15, but each character is drawn unturned.
    EXPECT_EQ(p[ParticleEl::rotation], 15.0f);
    EXPECT_TRUE(Images(kParts).empty());
    ASSERT_GT(Commands(), 0);  // "100", one command a character
    for (int k = 0; k < Commands(); ++k) {
        EXPECT_EQ(Command(k)[kRotation], 0.0f);
        EXPECT_EQ(Command(k)[kBlue], 25.5f);  // colour 3: yellow
    }
}

}  // namespace
