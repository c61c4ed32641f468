// The application side of the host: the App base class that a program derives from, the
// GameDelegate that turns host events into App hooks and device calls, and
// the framework modules' start state. It sits above the host and the three
// devices and is the only part of the framework that knows all of them.
//
//   class MyApp : public App { int OnCreate() override { app::SetUpdateRate(60); return 0; } };
//   InitFrameworkModules();   // at start-up, before the App exists
//   new MyApp();              // registers its delegate with the host
//
// Constructing the App registers its delegate with the host; there can be
// only one App per run.
#pragma once

#include <memory>

#include "audio/audio_device.h"
#include "host/app.h"
#include "host/qvgame.h"

class gxtkGraphics;
class InputDevice;

class App {
public:
    App();
    virtual ~App();
    // Before the first window opens, with the size it will have; nothing
    // can be drawn yet (MyApp starts decoding its loading screen's pictures).
    virtual int OnPrepare(int width, int height) { return (void)width, (void)height, 0; }
    virtual int OnCreate() { return 0; }
    virtual int OnSuspend() { return 0; }
    virtual int OnResume() { return 0; }
    virtual int OnUpdate() { return 0; }
    virtual int OnRender() { return 0; }
    int OnClose();
    int OnBack();
};

class GameDelegate : public QvGameDelegate {
public:
    GameDelegate();
    ~GameDelegate() override;
    // Starts opening the audio device (the platform's opener) while the
    // window opens, for StartGame to take, and lets the App prepare.
    void PrepareGame(int width, int height) override;
    void StartGame() override;
    void SuspendGame() override;
    void ResumeGame() override;
    void UpdateGame() override;
    void RenderGame() override;
    void KeyEvent(int kind, int data) override;
    void MouseEvent(int kind, int button, float x, float y) override;
    void TouchEvent(int kind, int finger, float x, float y) override;
    void MotionEvent(int kind, int data, float x, float y, float z) override;
    void DiscardGraphics() override;

    gxtkGraphics* graphics = nullptr;
    AudioDevice* audio = nullptr;
    InputDevice* input = nullptr;

private:
    AudioDevice* MakeAudio();
    std::unique_ptr<AudioOpening> openingAudio;
};

// How a delegate gets its audio device for a real run: a function that starts
// opening it (OpenAL's StartOpeningOpenAl, audio/openal/gxtk_audio.h). The
// platform's start-up sets it, so that application/ links no sound library;
// where none is set (zentrove-verify, most tests), the game plays on the
// silent device. Devices a delegate is given (a headless playback's) are kept.
using AudioOpener = std::unique_ptr<AudioOpening> (*)();
void SetAudioOpener(AudioOpener opener);

// The graphics, audio and input modules' globals at their start values: no
// devices, a fresh graphics context. Runs after qvInit, before the App.
void InitFrameworkModules();

// Deletes a delegate and the devices it made, and forgets them in the modules
// (tests and headless playbacks make several games in one process).
void ReleaseDelegate(GameDelegate* delegate);
