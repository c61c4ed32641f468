// Enemies and bullets: the scan of object slots 50 down to 0, once a tick.
//
//   game->DoObjects();   // move, fire, draw and hit; after DoParticles
//
// An enemy (kind 1) flies straight in from radius 600 until it reaches the
// rim of the arena, then rides the rim, drifting at a speed it changes every
// 2 to 4 seconds, and fires a bullet at the centre when its countdown runs
// out. A bullet (kind 10) flies on at 3 pixels a tick until it is 64 pixels
// off the screen, and destroys the ship if it comes within 10 pixels on both
// axes. A bullet goes into the last free slot seen in this scan, which lies
// above the enemy; that slot is not taken out of the scan, so when two
// enemies fire before another free slot is seen, the later shot replaces the
// earlier one. Once the level is cleared the enemies neither fire nor show;
// for 29 ticks each throws a spark instead, while bullets fly on.
//
// Each slot takes its kind's step, a file-local function of steps in order:
// EnemyStep (spin and approach, ride the rim, fire, draw and spark) and
// BulletStep (move, draw, hit the ship, leave the screen).
#include <cmath>

#include "game/particles.h"
#include "game/world.h"
#include "host/app.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/myapp.h"
#include "shell/numeric.h"
#include "shell/random.h"

namespace {

constexpr int kLastObjectSlot = 50;

constexpr int kEnemyFrame = 5, kFirstBulletFrame = 7;  // of kBankGame
constexpr float kBulletSpeed = 3;
constexpr float kHitReach = 10;
constexpr float kOffScreen = 64;
// Ticks after the level is cleared during which the enemies burst.
constexpr float kBurstTicks = 30;
// Their sparks: short-lived, yellow, green or cyan.
constexpr SparkDraw kEnemySpark = {ParticleKind::shortSpark, {2, 4}, {0, 360}, {3, 5.99f}};

// A countdown of 2 to 4 seconds.
float RandomCountdown() { return random::Rnd2(120, 240); }

struct Point {
    float x, y;
};

// The point at radius and angle (degrees clockwise from up) about the centre.
Point AroundCentre(float radius, float angle) {
    const float cx = jscrw * 0.5f, cy = jscrh * 0.5f;
    return {cx + radius * SinDeg(angle), cy - radius * CosDeg(angle)};
}

// ---- an enemy's step ----

// It turns about the centre and closes in on it.
void SpinAndApproach(float* enemy) {
    enemy[ObjectEl::angle] = std::fmod(enemy[ObjectEl::angle] + enemy[ObjectEl::spin], 360.0f);
    enemy[ObjectEl::radius] -= enemy[ObjectEl::approachSpeed];
}

// On the rim it stays there, changes its drift when its turn countdown runs
// out and counts down to its next shot, except while the ship is destroyed.
void RideRim(const MyApp& game, float* enemy) {
    enemy[ObjectEl::turnTime] -= 1;
    if (enemy[ObjectEl::turnTime] < 0) {
        enemy[ObjectEl::turnTime] = RandomCountdown();
        enemy[ObjectEl::spin] = random::Rnd2(-0.75f, 0.75f);
    }
    enemy[ObjectEl::radius] = kArenaRadius;
    if (game.player[PlayerEl::deathTime] < 1) enemy[ObjectEl::fireTime] -= 1;
}

// A bullet from the enemy at from into slot, towards the centre.
void FireBullet(MyApp& game, float* enemy, Point from, int slot) {
    const float angle = enemy[ObjectEl::angle];
    enemy[ObjectEl::fireTime] = RandomCountdown();
    float* bullet = game.objects + MyApp::kRecordFloats * slot;
    bullet[ObjectEl::kind] = ObjectKind::bullet;
    bullet[ObjectEl::x] = from.x;
    bullet[ObjectEl::y] = from.y;
    bullet[ObjectEl::vx] = kBulletSpeed * SinDeg(angle + 180);
    bullet[ObjectEl::vy] = -kBulletSpeed * CosDeg(angle + 180);
    bullet[ObjectEl::angle] = angle;
    game.PlaySFX(kSfxEnemyFires, 1, 1, 0);
}

// Shown while the level runs; bursting into sparks for a while once it is cleared.
void DrawEnemy(MyApp& game, const float* enemy, Point at, float levelTime) {
    if (levelTime < 1) {
        game.SetRot(-enemy[ObjectEl::angle]);
        game.DrawImg(kBankGame, at.x, at.y, kEnemyFrame);
    }
    if (levelTime > 0 && levelTime < kBurstTicks) ThrowSpark(game, at.x, at.y, kEnemySpark);
}

// freeSlot: the last free slot the scan has seen, or -1.
void EnemyStep(MyApp& game, float* enemy, int freeSlot, float levelTime) {
    SpinAndApproach(enemy);
    const bool onRim = enemy[ObjectEl::radius] < kArenaRadius;
    if (onRim) RideRim(game, enemy);
    // On the rim the radius is now kArenaRadius itself.
    const Point at = AroundCentre(enemy[ObjectEl::radius], enemy[ObjectEl::angle]);
    if (onRim && enemy[ObjectEl::fireTime] < 0 && freeSlot >= 0 && levelTime < 1) {
        FireBullet(game, enemy, at, freeSlot);
    }
    DrawEnemy(game, enemy, at, levelTime);
}

// ---- a bullet's step ----

void MoveBullet(float* bullet) {
    bullet[ObjectEl::x] += bullet[ObjectEl::vx];
    bullet[ObjectEl::y] += bullet[ObjectEl::vy];
}

// Each bullet's four frames run a quarter second apart, offset by its slot.
void DrawBullet(MyApp& game, const float* bullet, int slot, int quarterSeconds) {
    game.SetRot(-(bullet[ObjectEl::angle] + 180));
    int phase = (slot + quarterSeconds) % 4;
    if (phase < 0) phase += 4;
    game.DrawImg(kBankGame, bullet[ObjectEl::x], bullet[ObjectEl::y], static_cast<float>(kFirstBulletFrame + phase));
}

// The bullet flies on after a hit and may cross the wreck unharmed.
void HitShipInReach(MyApp& game, const float* bullet) {
    const float* ship = game.player;
    if (std::fabs(bullet[ObjectEl::x] - ship[PlayerEl::x]) < kHitReach &&
        std::fabs(bullet[ObjectEl::y] - ship[PlayerEl::y]) < kHitReach && ship[PlayerEl::deathTime] < 1) {
        game.ShipHit();
    }
}

// Well off the screen its slot is freed, for the scans of later ticks.
void LeaveScreen(float* bullet) {
    if (bullet[ObjectEl::x] < -kOffScreen || bullet[ObjectEl::y] < -kOffScreen ||
        bullet[ObjectEl::x] > jscrw + kOffScreen || bullet[ObjectEl::y] > jscrh + kOffScreen) {
        bullet[ObjectEl::kind] = ObjectKind::none;
    }
}

void BulletStep(MyApp& game, float* bullet, int slot, int quarterSeconds) {
    MoveBullet(bullet);
    DrawBullet(game, bullet, slot, quarterSeconds);
    HitShipInReach(game, bullet);
    LeaveScreen(bullet);
}

}  // namespace

void MyApp::DoObjects() {
    const float levelTime = player[PlayerEl::levelTime];
    // The bullets' animation runs on the clock: a frame every quarter second.
    const int quarterSeconds = app::Millisecs() / 250;

    SetSize(1);
    SetRot(0);
    SetCol(255, 255, 255);
    Alpha(1);
    int freeSlot = -1;

    for (int s = kLastObjectSlot; s >= 0; --s) {
        float* o = objects + kRecordFloats * s;
        const float kind = o[ObjectEl::kind];
        if (kind == ObjectKind::none) freeSlot = s;
        if (kind == ObjectKind::enemy) EnemyStep(*this, o, freeSlot, levelTime);
        if (kind == ObjectKind::bullet) BulletStep(*this, o, s, quarterSeconds);
    }
}
