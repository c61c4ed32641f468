// QvGame: the delegate and the guards every event passes on its way to it,
// the inert defaults of the platform services, and the stop on an uncaught
// exception. Files and the saved state are in qvgame_files.cpp.
#include "host/qvgame.h"

#include <ctime>

// The one host every caller reaches; it stays null until set, and PlayHeadlessOnce swaps in a
// replay player and later restores the previous host.
QvGame* QvGame::_game = nullptr;

void QvGame::SetDelegate(QvGameDelegate* newDelegate) { delegate = newDelegate; }
QvGameDelegate* QvGame::Delegate() { return delegate; }
void QvGame::SetKeyboardEnabled(bool enabled) { keyboardEnabled = enabled; }
bool QvGame::KeyboardEnabled() { return keyboardEnabled; }
void QvGame::SetUpdateRate(int rate) { updateRate = rate; }
int QvGame::UpdateRate() { return updateRate; }
bool QvGame::Started() { return started; }
bool QvGame::Suspended() { return suspended; }
// The base host has no clock and always answers 0, so a host that needs time overrides it.
int QvGame::Millisecs() { return 0; }

void QvGame::GetDate(int* date, int length) {
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    // The fields are year, month 1..12, day, hour, minute, second and a trailing 0; a length of 3
    // receives only year, month and day, and a length of 0 or less writes nothing.
    const int fields[7] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min,         local.tm_sec,     0};
    for (int i = 0; i < length && i < 7; ++i) date[i] = fields[i];
}

// Inert defaults: no joystick, no screen size, no display modes, and paths used as given.
bool QvGame::PollJoystick(int, float*, float*, float*, bool*) { return false; }
void QvGame::OpenUrl(const String&) {}
void QvGame::SetMouseVisible(bool) {}
int QvGame::GetDeviceWidth() { return 0; }
int QvGame::GetDeviceHeight() { return 0; }
void QvGame::SetDeviceWindow(int, int, int) {}
std::vector<QvDisplayMode> QvGame::GetDisplayModes() { return {}; }
std::optional<QvDisplayMode> QvGame::GetDesktopMode() { return std::nullopt; }
void QvGame::SetSwapInterval(int) {}
String QvGame::PathToFilePath(const String& path) { return path; }

// The exception's contents are not read: every uncaught one prints the same line and exits with
// -1.
void QvGame::Die(const ThrowableObject&) {
    qvPrint(FromUtf8(kRuntimeErrorPrefix) + u"Uncaught Tarvik Exception");
    QuitProcess(-1);
}

void QvGame::PrepareGame(int width, int height) {
    // Passed on only before StartGame and once a delegate is set; after the start it is dropped.
    if (started || !delegate) return;
    Guarded([&] { delegate->PrepareGame(width, height); });
}

void QvGame::StartGame() {
    // started is set before the delegate runs, so events sent during its StartGame already pass
    // the guards, and a repeated StartGame does nothing.
    if (started) return;
    started = true;
    Guarded([&] { delegate->StartGame(); });
}

void QvGame::SuspendGame() {
    // Repeated suspends and resumes are ignored, so the delegate sees them alternate.
    if (!started || suspended) return;
    suspended = true;
    Guarded([&] { delegate->SuspendGame(); });
}

void QvGame::ResumeGame() {
    if (!started || !suspended) return;
    suspended = false;
    Guarded([&] { delegate->ResumeGame(); });
}

void QvGame::UpdateGame() {
    // Only ticks stop while suspended; RenderGame and input events still pass.
    if (!started || suspended) return;
    Guarded([&] { delegate->UpdateGame(); });
}

void QvGame::RenderGame() {
    if (!started) return;
    Guarded([&] { delegate->RenderGame(); });
}

void QvGame::KeyEvent(int kind, int data) {
    if (!started) return;
    Guarded([&] { delegate->KeyEvent(kind, data); });
}

void QvGame::MouseEvent(int kind, int button, float x, float y) {
    if (!started) return;
    Guarded([&] { delegate->MouseEvent(kind, button, x, y); });
}

void QvGame::TouchEvent(int kind, int finger, float x, float y) {
    if (!started) return;
    Guarded([&] { delegate->TouchEvent(kind, finger, x, y); });
}

void QvGame::MotionEvent(int kind, int data, float x, float y, float z) {
    if (!started) return;
    Guarded([&] { delegate->MotionEvent(kind, data, x, y, z); });
}

void QvGame::DiscardGraphics() {
    if (!started) return;
    Guarded([&] { delegate->DiscardGraphics(); });
}
