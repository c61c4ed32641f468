#include "shell/myapp.h"

#include <cmath>
#include <cstdint>

#include "audio/audio.h"
#include "host/qvgame.h"
#include "input/input.h"
#include "shell/assets.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/numeric.h"
#include "shell/random.h"
#include "shell/saved_text.h"

namespace {

constexpr int kFullscreenFlag = 1;

}  // namespace

void MyApp::MeasureTickRate() {
    int64_t elapsed = static_cast<int64_t>(app::Millisecs()) - tickClock;
    if (elapsed >= 1) tickRate = static_cast<int>(1000 / elapsed);
    tickRateAvg = (tickRate + tickRateAvg * 9) / 10;
    tickClock = app::Millisecs();
}

void MyApp::ReadPointer() {
    prevMouseX = mouseX;
    prevMouseY = mouseY;
    // Before the first render there is no scale yet: the virtual screen is
    // then the design size, one window pixel per virtual pixel.
    float sx = scaleX > 0 ? scaleX : 1.0f;
    float sy = scaleY > 0 ? scaleY : 1.0f;
    float insetY = app::_devWidth > 0 ? overscan * static_cast<float>(app::_devHeight) / app::_devWidth : 0.0f;
    auto mapX = [&](float windowX) { return TruncToInt((windowX - overscan) / sx); };
    auto mapY = [&](float windowY) { return TruncToInt((windowY - insetY) / sy); };

    mouseX = mapX(input::MouseX());
    mouseY = mapY(input::MouseY());
    bool leftDown = input::KeyDown(kLeftMouseCode);
    if (leftDown && mouseWasDown == 0) {
        // No jump on the press: a drag measured from the last tick starts at zero.
        prevMouseX = mouseX;
        prevMouseY = mouseY;
    }
    pointerDown = leftDown ? 1 : 0;
    mouseHit = input::KeyHit(kLeftMouseCode);

    for (int i = 0; i < kTouchPoints; ++i) {
        touchDown[i] = 0;
        touchX[i] = touchY[i] = kNoTouch;
        if (!input::KeyDown(kTouchBase + i)) continue;
        touchDown[i] = 1;
        touchX[i] = mapX(input::TouchX(i));
        touchY[i] = mapY(input::TouchY(i));
        pointerDown = 1;
    }
    mouseWasDown = leftDown ? 1 : 0;
    if (pointerDown == 0) pointerLatch = 0;
}

void MyApp::UpdateLatches() {
    bool anyHeld = AnyPlayerHolds(*this, kLatchControls);
    if (!anyHeld) keyLatch = 0;
    // Back closes the credits page (or an options overlay) before the menu sees it.
    if (pointerLatch == 0 && (!anyHeld || keyLatch == 0) && AnyPlayerHolds(*this, Control::back) && mode == 1 &&
        (optionsOpen == 1 || creditsOpen == 1)) {
        creditsOpen = 0;
        keyLatch = 1;
        pointerLatch = 1;
    }
    // The screens under an open options overlay take no input.
    if (optionsOpen == 1) keyLatch = pointerLatch = 1;
}

void MyApp::SlideCreditsPanel() {
    float target = jscrw - 140.0f;
    if (creditsOpen == 1 && panelGrow < target) {
        panelGrow -= (panelGrow - target) * 0.125f;
        if (std::fabs(panelGrow - target) < 8.0f) panelGrow = target;
    }
    if (creditsOpen == 0 && panelGrow > 0) {
        panelGrow -= panelGrow * 0.125f;
        if (panelGrow < 8.0f) panelGrow = 0;
    }
}

void MyApp::DrawDebugLine() {
    ResetDraw();
    TextBuffer<96> line;
    line.Add(renderRateAvg).Add(u":").Add(scaleX).Add(u",").Add(scaleY).Add(u" - ").Add(drawLength / kCommandFloats);
    Text(16, jscrh - 16, line.View(), 0, 0, 0);
}

// A game that is running or starting comes back under a half-open pause menu.
void MyApp::ApplyPauseRule() {
    if (mode > 9) {
        paused = 1;
        pauseMotion = 1;
        pauseOffset = TruncToInt(jscrh * 0.5f);
    } else {
        paused = pauseMotion = pauseOffset = 0;
    }
}

int MyApp::OnSuspend() {
    app::_game->SetKeyboardEnabled(false);
    ApplyPauseRule();
    app::SetUpdateRate(kSuspendedUpdateRate);
    // There is no save at exit, so every suspension saves.
    Save();
    return 0;
}

int MyApp::OnResume() {
    ApplyPauseRule();
    app::SetUpdateRate(kGameUpdateRate);
    app::_game->SetKeyboardEnabled(false);
    return 0;
}

void MyApp::FullscreenFlip() {
    std::optional<QvDisplayMode> desktop = app::_game->GetDesktopMode();
    int desktopWidth = desktop ? desktop->width : app::_devWidth;
    int desktopHeight = desktop ? desktop->height : app::_devHeight;
    // Reopening the window changes its size, so the next render reloads the pictures.
    if (isFullscreen == 0) {
        app::SetDeviceWindow(desktopWidth, desktopHeight, kFullscreenFlag);
    } else {
        app::SetDeviceWindow(kUsualWindowWidth, kUsualWindowHeight, 0);
    }
    // The host falls back to a window when full screen is refused.
    isFullscreen = app::IsWindowFullscreen() ? 1 : 0;
}

void MyApp::SeedRnd(int seed) {
    if (seed == kTimeSeed) seed = app::Millisecs();
    uint32_t state = static_cast<uint32_t>(seed);
    for (int i = 0; i < 21; ++i) state = random::Next(state);
    random::Seed = static_cast<int32_t>(state);
    if (random::afterSeedForTests) random::afterSeedForTests();
}

int MyApp::Rand(int low, int high) {
    float r = random::Unit();
    // 0.99 rather than 1 keeps the result at or below high.
    float span = static_cast<float>(high) + 0.99f - static_cast<float>(low);
    return TruncToInt(std::floor(static_cast<float>(low) + span * r));
}
