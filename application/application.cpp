#include "application/application.h"

#include "audio/audio.h"
#include "audio/audio_device.h"
#include "audio/silent_audio.h"
#include "graphics/decode_ahead.h"
#include "graphics/graphics.h"
#include "input/input.h"
#include "input/input_device.h"

void InitFrameworkModules() {
    graphics::InitModule();
    audio::InitModule();
    input::InitModule();
}

void ReleaseDelegate(GameDelegate* delegate) {
    if (!delegate) return;
    if (input::device == delegate->input) input::device = nullptr;
    if (audio::device == delegate->audio) audio::device = nullptr;
    if (graphics::device == delegate->graphics) graphics::device = nullptr;
    if (graphics::renderDevice == delegate->graphics) graphics::renderDevice = nullptr;
    delete delegate->input;
    delete delegate->audio;
    delete delegate->graphics;
    if (app::_delegate == delegate) app::_delegate = nullptr;
    delete delegate;
}

App::App() {
    if (app::_app) qvError(u"App has already been created");
    app::_app = this;
    app::_delegate = new GameDelegate();
    app::_game->SetDelegate(app::_delegate);
}

// A destroyed App is forgotten, so that the process can make another (the
// game never destroys its App; tests make one per case).
App::~App() {
    if (app::_app == this) app::_app = nullptr;
}

int App::OnClose() { app::EndApp(); }
int App::OnBack() { app::EndApp(); }

namespace {

AudioOpener audioOpener = nullptr;

}  // namespace

void SetAudioOpener(AudioOpener opener) { audioOpener = opener; }

GameDelegate::GameDelegate() = default;

// An audio device opened ahead that no game came to take closes with its opening.
GameDelegate::~GameDelegate() { graphics::DropDecodedAhead(); }

void GameDelegate::PrepareGame(int width, int height) {
    // Where no thread can start (the browser has none), the opening runs in StartGame.
    if (!audio && !openingAudio && audioOpener) openingAudio = audioOpener();
    app::_app->OnPrepare(width, height);
}

// The device opened ahead, or one opened now; the silent one without an opener.
AudioDevice* GameDelegate::MakeAudio() {
    if (!openingAudio && audioOpener) openingAudio = audioOpener();
    if (!openingAudio) return new SilentAudio();
    AudioDevice* made = openingAudio->TakeDevice();
    openingAudio.reset();
    return made;
}

// Devices already given (a headless playback's silent audio) are kept.
void GameDelegate::StartGame() {
    if (!graphics) graphics = new gxtkGraphics();
    graphics::SetGraphicsDevice(graphics);
    graphics::SetFont(nullptr, 32);
    if (!audio) audio = MakeAudio();
    audio::SetAudioDevice(audio);
    if (!input) input = new InputDevice();
    input::SetInputDevice(input);
    app::ValidateDeviceWindow();
    app::EnumDisplayModes();
    app::_app->OnCreate();
    graphics::DropDecodedAhead();  // decoded for a window that did not open as planned
}

void GameDelegate::SuspendGame() {
    app::_app->OnSuspend();
    audio->Suspend();
}

void GameDelegate::ResumeGame() {
    audio->Resume();
    app::_app->OnResume();
}

void GameDelegate::UpdateGame() {
    app::ValidateDeviceWindow();
    input->BeginUpdate();
    app::_app->OnUpdate();
    input->EndUpdate();
}

void GameDelegate::RenderGame() {
    app::ValidateDeviceWindow();
    graphics->BeginRender();
    graphics::BeginRender();
    app::_app->OnRender();
    graphics::EndRender();
    graphics->EndRender();
}

void GameDelegate::KeyEvent(int kind, int data) {
    input->KeyEvent(kind, data);
    // The back and close codes end the program whenever they go down.
    if (kind == kKeyDownEvent && (data == kBackKey || data == kCloseKey)) app::EndApp();
}

void GameDelegate::MouseEvent(int kind, int button, float x, float y) { input->MouseEvent(kind, button, x, y); }
void GameDelegate::TouchEvent(int kind, int finger, float x, float y) { input->TouchEvent(kind, finger, x, y); }
void GameDelegate::MotionEvent(int kind, int data, float x, float y, float z) {
    input->MotionEvent(kind, data, x, y, z);
}
void GameDelegate::DiscardGraphics() { graphics->DiscardGraphics(); }
