// MyApp's App hooks that make the game and run each tick: they run the
// shell's screens (title menu, options, loader) and the gameplay alike, so
// they live on the game's side, above both. The shell's part of a tick
// (pointer, latches, meters) and the render are the shell's (shell/myapp.cpp,
// shell/draw_list.cpp).
#include "shell/myapp.h"

#include "audio/audio.h"
#include "input/input.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/saved_text.h"

namespace {

// Keys the tick itself reacts to.
constexpr int kDebugLineKey = VirtualKey::f1, kHideHudKey = VirtualKey::f2, kQuitKey = VirtualKey::f4;
constexpr int kFullscreenKey = VirtualKey::f11;

}  // namespace

void StartMyApp() {
    InitModuleGlobals();
    InitGameGlobals();
    new MyApp();
}

MyApp::MyApp() = default;

int MyApp::OnCreate() {
    isFullscreen = app::IsWindowFullscreen() ? 1 : 0;  // the player may have asked for full screen at start
    logoSoundPlayed = 0;
    menuSel = 1;
    wheelTarget = -32.0f;
    mode = 1;
    app::SetUpdateRate(kGameUpdateRate);
    lastDevWidth = app::_devWidth;
    lastDevHeight = app::_devHeight;
    Reload();
    difficulty = 2;
    menuSlide = -32;
    paused = 0;
    pauseMotion = -1;
    pauseOffset = -64;
    // The upper half of the badge flags keeps what the constructor made.
    for (int i = 0; i < 128; ++i) badges[i] = false;
    for (int& setting : settings) setting = 0;
    settings[Setting::audioMode] = 1;  // effects and music on
    for (int i = 0; i <= 30; ++i) highscores[i] = 0;
    Load();
    for (int i = 0; i < kChannels; ++i) channelMap[i] = i;
    return 0;
}

int MyApp::OnUpdate() {
    if (input::KeyHit(kDebugLineKey)) DebugMode = 1 - DebugMode;
    if (input::KeyHit(kHideHudKey)) hideHud = 1 - hideHud;
    if (input::KeyHit(kFullscreenKey)) FullscreenFlip();
    if (input::KeyHit(kQuitKey) || input::KeyHit(kCloseKey)) qvError(u"");

    // The tune stops with the pause menu and goes on where it stopped.
    if (musicOn == 1) {
        if (paused) {
            audio::PauseMusic();
        } else {
            audio::ResumeMusic();
        }
    }

    MeasureTickRate();
    ReadPointer();
    UpdateLatches();
    if (loadStage == 0) RunScreens();
    // Read again: a screen may just have started the loader.
    if (loadStage > 0) Loader();
    if (DebugMode == 1) DrawDebugLine();
    ResetDraw();
    return 0;
}

void MyApp::RunScreens() {
    switch (mode) {
    case 1:
        Menu();
        break;
    case 2:
        LoadMenu();
        PlaySFX(kSfxLogo, 1, 1, 0);
        mode = 1;
        Menu();
        break;
    case 10:
        if (!paused) Game();
        InGame();
        break;
    case 11:
        LoadGame();
        break;
    default:
        break;
    }
    if (mode == 1 || mode == 2 || (mode == 10 && gameEnded > 0)) GameOver();
    if (optionsOpen == 1 || optionsFade > 0) OptionBox();
    if (optionsOpen == 0 && optionsFade > 0) optionsFade -= 1;
    if (optionsOpen == 1 && optionsFade < 30) optionsFade += 1;
    SlideCreditsPanel();
}
