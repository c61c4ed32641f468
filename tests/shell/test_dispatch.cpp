// One tick of MyApp: start values, the shell's function keys, the meters, the
// pointer and touch mapping, the latches, the dispatch by mode, suspend and
// resume.
#include <gtest/gtest.h>
#include <unistd.h>

#include "shell/globals.h"
#include "tests/shell/shell_test.h"

namespace {

// Virtual key codes of the F keys.
constexpr int kF1 = 112, kF2 = 113, kF4 = 115, kF11 = 122;
constexpr int kSpace = 32, kEscape = 27;
// Event codes passed to the fake host's MouseEvent and TouchEvent.
constexpr int kMouseDown = 4, kMouseUp = 5, kMouseMove = 6, kTouchDown = 7, kTouchUp = 8;

}  // namespace

// A tick with no screen running, so that only the dispatch's own rules act.
template <typename Host>
class DispatchFixture : public ShellFixture<Host> {
protected:
    // The loader runs instead of the screens while loadStage is above zero, so it is finished
    // first; mode 0 then keeps any screen from acting.
    void SetUp() override {
        this->FinishLoading();
        this->game->mode = 0;
    }
    // The release is not ticked: the next tick is the first to see the key up.
    void Press(int key) {
        this->host.PressKey(key);
        this->host.Tick();
        this->host.ReleaseKey(key);
    }
};
using DispatchTest = DispatchFixture<FakeHost>;

// A window opened full screen before the game starts, as the command line can ask.
class FullscreenFromStartHost : public FakeHost {
public:
    // Flag 1 asks for full screen, so the game starts already full screen at 1920 x 1080.
    FullscreenFromStartHost() { SetDeviceWindow(1920, 1080, 1); }
};
using FullscreenFromStartTest = DispatchFixture<FullscreenFromStartHost>;

// A desktop that refuses full screen: the host falls back to the usual window.
class RefusingFullscreenHost : public FakeHost {
public:
    void SetDeviceWindow(int newWidth, int newHeight, int flags) override {
        // Any full screen request becomes a 640 x 480 window with flags 0, and is counted.
        if (flags & 1) newWidth = 640, newHeight = 480, flags = 0, fullscreenRequests += 1;
        FakeHost::SetDeviceWindow(newWidth, newHeight, flags);
    }
    int fullscreenRequests = 0;
};
using RefusedFullscreenTest = DispatchFixture<RefusingFullscreenHost>;

TEST_F(ShellTest, CreationSetsTheStartValues) {
    EXPECT_EQ(game->mode, 1);
    EXPECT_EQ(game->menuSel, 1);
    EXPECT_FLOAT_EQ(game->wheelTarget, -32);
    EXPECT_EQ(game->difficulty, 2);
    EXPECT_EQ(game->menuSlide, -32);
    EXPECT_EQ(game->menuFocus, 1);
    EXPECT_EQ(game->pauseMotion, -1);
    EXPECT_EQ(game->pauseOffset, -64);
    EXPECT_EQ(game->settings[5], 1);
    EXPECT_EQ(game->lastStar, 100);
    EXPECT_EQ(game->lastParticle, 250);
    EXPECT_FLOAT_EQ(game->toySpeed, 25);
    EXPECT_FLOAT_EQ(game->toyRadius, 25);
    for (int i = 0; i < MyApp::kChannels; ++i) EXPECT_EQ(game->channelMap[i], i);
    // 640 x 480 is the fake host's usual window, the size F11 returns to.
    EXPECT_EQ(game->lastDevWidth, 640);
    EXPECT_EQ(game->lastDevHeight, 480);
    EXPECT_GT(game->loadStage, 0) << "the loader starts at once";
    EXPECT_EQ(host.UpdateRate(), 60);
}

// F1 toggles the global DebugMode and F2 hideHud, once on the press tick; a second press and
// release sets both back to 0.
TEST_F(DispatchTest, F1AndF2ToggleOncePerPress) {
    host.PressKey(kF1);
    host.PressKey(kF2);
    host.Tick();
    EXPECT_EQ(DebugMode, 1);
    EXPECT_EQ(game->hideHud, 1);
    host.Tick();  // still held: no second toggle
    EXPECT_EQ(DebugMode, 1);
    EXPECT_EQ(game->hideHud, 1);
    host.ReleaseKey(kF1);
    host.ReleaseKey(kF2);
    Press(kF1);
    Press(kF2);
    EXPECT_EQ(DebugMode, 0);
    EXPECT_EQ(game->hideHud, 0);
}

// The fake host's desktop mode is 1920 x 1080; leaving full screen brings back the 640 x 480
// window.
TEST_F(DispatchTest, F11SwitchesToTheDesktopModeAndBack) {
    Press(kF11);
    EXPECT_EQ(game->isFullscreen, 1);
    EXPECT_TRUE(host.fullscreen);
    EXPECT_EQ(host.width, 1920);
    EXPECT_EQ(host.height, 1080);
    Press(kF11);
    EXPECT_EQ(game->isFullscreen, 0);
    EXPECT_FALSE(host.fullscreen);
    EXPECT_EQ(host.width, 640);
    EXPECT_EQ(host.height, 480);
}

// The game reads the full screen state the window opened with, so its first F11 asks for the
// window rather than full screen again.
TEST_F(FullscreenFromStartTest, TheFirstF11GoesToTheWindow) {
    EXPECT_EQ(game->isFullscreen, 1);
    Press(kF11);
    EXPECT_EQ(game->isFullscreen, 0);
    EXPECT_FALSE(host.fullscreen);
    EXPECT_EQ(host.width, 640);
}

// After a refusal isFullscreen stays 0, so the second F11 again asks for full screen and the host
// counts 2 requests.
TEST_F(RefusedFullscreenTest, F11LeavesTheGameKnowingItIsStillWindowed) {
    Press(kF11);
    EXPECT_EQ(game->isFullscreen, 0);
    Press(kF11);  // asks for full screen again rather than for the window it has
    EXPECT_EQ(game->isFullscreen, 0);
    EXPECT_EQ(host.fullscreenRequests, 2);
}

TEST_F(DispatchTest, F4EndsTheProgramWithStatusZeroWithoutSaving) {
    // The threadsafe style runs the dying Press in a new process, so the exit does not end the
    // test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Press(kF4), ::testing::ExitedWithCode(0), "");
    // No state file exists afterwards: the exit saved nothing.
    EXPECT_NE(access(host.stateFile.c_str(), F_OK), 0);
}

// 16 ms since the last tick gives 1000 / 16 = 62, truncated; the average becomes (62 + 450) / 10 =
// 51.
TEST_F(DispatchTest, TickRateMeterSmoothsOverTenTicks) {
    host.clockMs = 1000;
    host.Tick();
    host.clockMs = 1016;
    game->tickRateAvg = 50;
    host.Tick();
    EXPECT_EQ(game->tickRate, 62);
    EXPECT_EQ(game->tickRateAvg, (62 + 50 * 9) / 10);
    EXPECT_EQ(game->tickClock, 1016);
    // With zero elapsed the rate is left as it was rather than computed from zero time.
    host.Tick();  // no time passed: the last rate stands
    EXPECT_EQ(game->tickRate, 62);
}

// The Y overscan is scaled by the height over the width: 20 * 720 / 1280 = 11.25, then (100 -
// 11.25) / 2 = 44.375, kept as 44.
TEST_F(DispatchTest, PointerMapsThroughScaleAndOverscan) {
    host.SetWindowSize(1280, 720);
    game->scaleX = game->scaleY = 2;
    overscan = 20;
    host.MouseEvent(kMouseMove, 0, 200, 100);
    host.Tick();
    EXPECT_EQ(game->mouseX, 90);  // (200 - 20) / 2
    EXPECT_EQ(game->mouseY, 44);  // (100 - 20 * 720 / 1280) / 2, truncated
}

// Before the first render no scale is set, so window pixels become game pixels unchanged.
TEST_F(ShellTest, PointerBeforeTheFirstRenderMapsOneToOne) {
    host.MouseEvent(kMouseMove, 0, 123, 45);
    host.Tick();
    EXPECT_EQ(game->mouseX, 123);
    EXPECT_EQ(game->mouseY, 45);
}

// The press sets prevMouseX and prevMouseY to where it happened and mouseHit for that tick only; a
// later move keeps the press position while mouseX follows.
TEST_F(DispatchTest, FirstPressStartsADragAtZero) {
    game->scaleX = game->scaleY = 1;
    host.MouseEvent(kMouseMove, 0, 10, 10);
    host.Tick();
    host.MouseEvent(kMouseDown, 0, 50, 60);
    host.Tick();
    EXPECT_EQ(game->prevMouseX, 50);
    EXPECT_EQ(game->prevMouseY, 60);
    EXPECT_EQ(game->mouseHit, 1);
    host.MouseEvent(kMouseMove, 0, 70, 60);
    host.Tick();
    EXPECT_EQ(game->prevMouseX, 50);
    EXPECT_EQ(game->mouseX, 70);
    EXPECT_EQ(game->mouseHit, 0);
}

// Positions are divided by the scale of 2 (60 -> 30, 100 -> 50); unused points hold -3717;
// pointerDown stays 1 while any point is down.
TEST_F(DispatchTest, TouchPointsFollowTheKeysAndTheLeftButtonIsPointZero) {
    game->scaleX = game->scaleY = 2;
    host.MouseEvent(kMouseDown, 0, 60, 80);
    host.TouchEvent(kTouchDown, 3, 100, 40);
    host.Tick();
    EXPECT_EQ(game->pointerDown, 1);
    EXPECT_EQ(game->touchDown[0], 1);
    EXPECT_EQ(game->touchX[0], 30);
    EXPECT_EQ(game->touchY[0], 40);
    EXPECT_EQ(game->touchDown[3], 1);
    EXPECT_EQ(game->touchX[3], 50);
    EXPECT_EQ(game->touchX[1], -3717);
    EXPECT_EQ(game->touchY[9], -3717);
    host.MouseEvent(kMouseUp, 0, 60, 80);
    host.Tick();
    EXPECT_EQ(game->touchDown[0], 0);
    EXPECT_EQ(game->touchX[0], -3717);
    EXPECT_EQ(game->pointerDown, 1) << "touch point 3 is still down";
    host.TouchEvent(kTouchUp, 3, 100, 40);
    host.Tick();
    EXPECT_EQ(game->pointerDown, 0);
}

// The dispatch clears keyLatch only on a tick when no control is held, so one press cannot act
// twice.
TEST_F(DispatchTest, KeyLatchHoldsUntilEveryControlIsReleased) {
    host.PressKey(kSpace);
    host.Tick();
    game->keyLatch = 1;  // a screen acted on the press
    host.Tick();
    host.Tick();
    EXPECT_EQ(game->keyLatch, 1);
    host.ReleaseKey(kSpace);
    host.Tick();
    EXPECT_EQ(game->keyLatch, 0);
}

// pointerLatch likewise clears on the first tick after the pointer is up.
TEST_F(DispatchTest, PointerLatchHoldsWhileThePointerIsDown) {
    host.MouseEvent(kMouseDown, 0, 10, 10);
    host.Tick();
    game->pointerLatch = 1;
    host.Tick();
    EXPECT_EQ(game->pointerLatch, 1);
    host.MouseEvent(kMouseUp, 0, 10, 10);
    host.Tick();
    EXPECT_EQ(game->pointerLatch, 0);
}

// While the overlay is open both latches are set again every tick, whatever a screen cleared.
TEST_F(DispatchTest, AnOpenOptionsOverlayForcesBothLatchesEveryTick) {
    game->optionsOpen = 1;
    for (int i = 0; i < 3; ++i) {
        game->keyLatch = game->pointerLatch = 0;
        host.Tick();
        EXPECT_EQ(game->keyLatch, 1);
        EXPECT_EQ(game->pointerLatch, 1);
    }
}

// Back closes the credits only in mode 1 with keyLatch clear, and then sets both latches; a set
// latch or mode 10 leaves them open.
TEST_F(DispatchTest, BackClosesTheCreditsOnlyOnTheTitleScreenWithClearLatches) {
    struct Case {
        int mode, keyLatchBefore;
        int creditsAfter;
    };
    const Case cases[] = {{1, 0, 0}, {1, 1, 1}, {10, 0, 1}};
    for (const Case& c : cases) {
        host.PressKey(kEscape);
        game->mode = c.mode;
        game->creditsOpen = 1;
        game->keyLatch = c.keyLatchBefore;
        game->pointerLatch = 0;
        game->paused = 1;  // keep a game's screens from reading Back themselves
        host.Tick();
        EXPECT_EQ(game->creditsOpen, c.creditsAfter) << "mode " << c.mode << " latch " << c.keyLatchBefore;
        if (c.creditsAfter == 0) {
            EXPECT_EQ(game->keyLatch, 1);
            EXPECT_EQ(game->pointerLatch, 1);
        }
        host.ReleaseKey(kEscape);
    }
}

// With loadStage at 1 no screen runs, so mode 11 is not acted on.
TEST_F(DispatchTest, TheLoaderRunsInsteadOfTheScreens) {
    game->mode = 11;  // would start a game
    game->loadStage = 1;
    host.Tick();
    EXPECT_EQ(game->mode, 11);
}

// Mode 2 becomes mode 1 within the tick it is seen.
TEST_F(DispatchTest, BackToTheTitleBecomesTheTitleInTheSameTick) {
    game->mode = 2;
    host.Tick();
    EXPECT_EQ(game->mode, 1);
}

// optionsFade climbs to 30 and stops there, then falls by one a tick. panelGrow moves an eighth of
// the remaining distance each tick: 500 / 8 = 62.5 up, 500 - 62.5 = 437.5 down, and after 60 ticks
// it is expected at exactly 500 and 0.
TEST_F(DispatchTest, OptionsFadeAndCreditsPanelSlide) {
    game->optionsOpen = 1;
    for (int i = 0; i < 40; ++i) host.Tick();
    EXPECT_EQ(game->optionsFade, 30);
    game->optionsOpen = 0;
    host.Tick();
    EXPECT_EQ(game->optionsFade, 29);
    for (int i = 0; i < 40; ++i) host.Tick();
    EXPECT_EQ(game->optionsFade, 0);

    game->creditsOpen = 1;
    host.Tick();
    EXPECT_FLOAT_EQ(game->panelGrow, 62.5f);  // an eighth of the way to 640 - 140
    for (int i = 0; i < 60; ++i) host.Tick();
    EXPECT_FLOAT_EQ(game->panelGrow, 500);
    game->creditsOpen = 0;
    host.Tick();
    EXPECT_FLOAT_EQ(game->panelGrow, 437.5f);
    for (int i = 0; i < 60; ++i) host.Tick();
    EXPECT_FLOAT_EQ(game->panelGrow, 0);
}

TEST_F(DispatchTest, DebugLineShowsRenderRateScaleAndCommandCount) {
    UseGameFont();
    // A 1280 x 720 fit gives the scale 2.0 shown in the line.
    game->FitScreen(1280, 720);
    game->renderRateAvg = 60;
    game->CLS2D(0, 0, 0, 1);
    game->Rect(0, 0, 1, 1);
    DebugMode = 1;
    host.Tick();
    // "60:2.0,2.0 - 1", drawn 16 pixels in from the bottom left, spaces not drawn.
    const char16_t expected[] = u"60:2.0,2.0-1";
    // The Rect is command 0 and twelve glyphs follow, each carrying its character code minus 32 in
    // slot 6.
    ASSERT_EQ(Commands(), 1 + 12);
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(Command(1 + i)[6], expected[i] - 32) << i;
    EXPECT_NEAR(Command(1)[1], 16 + 7, 1e-3);
    EXPECT_NEAR(Command(1)[2], 360 - 16 + 5, 1e-3);
}

// Size, colour, rotation and blend set before the tick are all back to their defaults after it.
TEST_F(DispatchTest, EveryTickEndsWithThePenReset) {
    game->SetSize(3);
    game->SetCol(1, 2, 3, 0.5f);
    game->SetRot(10);
    game->drawBlend = 3;
    host.Tick();
    EXPECT_FLOAT_EQ(game->drawScaleX, 1);
    EXPECT_FLOAT_EQ(game->drawRotation, 0);
    EXPECT_FLOAT_EQ(game->drawG, 255);
    EXPECT_FLOAT_EQ(game->drawAlpha, 1);
    EXPECT_EQ(game->drawBlend, 1);
}

// Suspend in mode 10 or 11 pauses with pauseMotion 1 and pauseOffset 240; other modes get 0. It
// drops the update rate to 5 and turns the keyboard off.
TEST_F(ShellTest, SuspendPausesARunningGameAndResumeKeepsItPaused) {
    struct Case {
        int mode;
        int paused, pauseMotion, pauseOffset;
    };
    const Case cases[] = {{10, 1, 1, 240}, {11, 1, 1, 240}, {1, 0, 0, 0}, {2, 0, 0, 0}};
    for (const Case& c : cases) {
        game->mode = c.mode;
        host.SuspendGame();
        EXPECT_EQ(game->paused, c.paused) << "mode " << c.mode;
        EXPECT_EQ(game->pauseMotion, c.pauseMotion);
        EXPECT_EQ(game->pauseOffset, c.pauseOffset);
        EXPECT_EQ(host.UpdateRate(), 5);
        EXPECT_FALSE(host.KeyboardEnabled());
        // Resume writes back the values suspend chose, overwriting these 7s, and restores the rate
        // of 60.
        game->paused = game->pauseMotion = game->pauseOffset = 7;
        host.ResumeGame();
        EXPECT_EQ(game->paused, c.paused) << "mode " << c.mode;
        EXPECT_EQ(game->pauseOffset, c.pauseOffset);
        EXPECT_EQ(host.UpdateRate(), 60);
    }
}
