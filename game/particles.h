// Random sparks over MyApp::ThrowParticle.
//
//   constexpr SparkDraw kJunkSpark = {ParticleKind::shortSpark, {0.25f, 0.75f}, {0, 360}, {1, 9.99f}};
//   ThrowSpark(game, x, y, kJunkSpark);              // any direction
//   ThrowSpark(game, x, y, kFanSpark, heading + 9);  // around a direction
//
// A spark's speed, direction and colour are random, drawn in that order:
// the particle call's arguments from the last to the first, the order the
// game's replays were recorded with. Each draw is low + (high - low) * the
// generator's next unit value; the colour is that draw rounded down.
#pragma once

class MyApp;

// Kinds of particle (the type element of a float record; 0 is a free record).
struct ParticleKind {
    static constexpr int slowingSpark = 3;  // slows down, keeps a fixed rotation
    static constexpr int shortSpark = 5;    // fades three times as fast
    static constexpr int longSpark = 6;
    static constexpr int number = 99;       // a score drawn as text, never turned
};

struct SparkDraw {
    struct Range {
        float low, high;
    };
    int type;      // the particle kind
    Range speed;   // pixels a tick
    Range angle;   // degrees, added to the caller's direction
    Range colour;  // an Ink preset
};

void ThrowSpark(MyApp& game, float x, float y, const SparkDraw& spark, float direction = 0);
