/*
 * The module's globals are plain pointers and values; InitModule copies QvGame::_game, so it must
 * run after the host is set, since nearly every function here forwards to _game. DeviceWidth and
 * DeviceHeight return what the last ValidateDeviceWindow read, 0 until then.
 */
#include "host/app.h"

#include "host/qv.h"

namespace app {

QvGame* _game = nullptr;
App* _app = nullptr;
GameDelegate* _delegate = nullptr;
int _devWidth = 0, _devHeight = 0;
std::vector<DisplayMode> _displayModes;
DisplayMode* _desktopMode = nullptr;

void InitModule() {
    _game = QvGame::_game;
    _app = nullptr;
    _delegate = nullptr;
    _devWidth = _devHeight = 0;
    _displayModes.clear();
    _desktopMode = nullptr;
}

void EndApp() { qvError(u""); }

void SetUpdateRate(int rate) { _game->SetUpdateRate(rate); }
int UpdateRate() { return _game->UpdateRate(); }
int Millisecs() { return _game->Millisecs(); }
void GetDate(int* date, int length) { _game->GetDate(date, length); }
int SaveState(const String& text) { return _game->SaveState(text); }
String LoadState() { return _game->LoadState(); }
String LoadString(const String& path) { return _game->LoadString(path); }
void OpenUrl(const String& url) { _game->OpenUrl(url); }
void SetMouseVisible(bool visible) { _game->SetMouseVisible(visible); }

void ValidateDeviceWindow() {
    _devWidth = _game->GetDeviceWidth();
    _devHeight = _game->GetDeviceHeight();
}

int DeviceWidth() { return _devWidth; }
int DeviceHeight() { return _devHeight; }
void SetDeviceWindow(int width, int height, int flags) { _game->SetDeviceWindow(width, height, flags); }
bool IsWindowFullscreen() { return _game->IsWindowFullscreen(); }
void SetSwapInterval(int interval) { _game->SetSwapInterval(interval); }

namespace {

// The app module's record of a host display mode: its size.
DisplayMode DisplayModeOf(const QvDisplayMode& mode) { return {mode.width, mode.height}; }

}  // namespace

void EnumDisplayModes() {
    _displayModes.clear();
    std::vector<int> seen;  // width * 65536 + height of each mode kept
    for (const QvDisplayMode& mode : _game->GetDisplayModes()) {
        // A 640 x 480 mode gives 640 * 65536 + 480 = 41943520; two modes share an id only if their
        // sizes match while heights stay under 65536.
        int id = mode.width * 65536 + mode.height;
        bool known = false;
        // A linear scan over the kept ids, so the first of any duplicates is kept and the host's
        // order is preserved.
        for (int other : seen) known = known || other == id;
        if (known) continue;
        seen.push_back(id);
        _displayModes.push_back(DisplayModeOf(mode));
    }
    // Static so that the pointer handed out by DesktopMode stays valid; each call overwrites this
    // one object, so an earlier pointer sees the new value. DesktopMode stays null until the first
    // call.
    static DisplayMode desktop;
    std::optional<QvDisplayMode> hostDesktop = _game->GetDesktopMode();
    if (hostDesktop) {
        desktop = DisplayModeOf(*hostDesktop);
    } else {
        // Uses the cached device size, which is 0 x 0 if ValidateDeviceWindow has not run yet.
        desktop = {DeviceWidth(), DeviceHeight()};
    }
    _desktopMode = &desktop;
}

const std::vector<DisplayMode>& DisplayModes() { return _displayModes; }
DisplayMode* DesktopMode() { return _desktopMode; }

}  // namespace app
