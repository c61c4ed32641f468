// The app module: the host's services as the framework and the game call
// them (time, the saved state, the window size, display modes, the update
// rate, the way the program ends), and the run's one App and delegate. The
// App class and its delegate are in application/application.h.
//
//   app::SetUpdateRate(60);  app::Millisecs();  app::DeviceWidth();  app::EndApp();
#pragma once

#include <vector>

#include "host/qvgame.h"

class App;
class GameDelegate;

struct DisplayMode {
    int width = 0;
    int height = 0;
};

namespace app {

extern QvGame* _game;
extern App* _app;
extern GameDelegate* _delegate;
extern int _devWidth, _devHeight;
extern std::vector<DisplayMode> _displayModes;
extern DisplayMode* _desktopMode;

// Resets the module's globals (run by qvInit before the App exists).
void InitModule();

[[noreturn]] void EndApp();
// The rate is the host's (QvGame::UpdateRate); the app module keeps no copy.
void SetUpdateRate(int rate);
int UpdateRate();
int Millisecs();
void GetDate(int* date, int length);
int SaveState(const String& text);
String LoadState();
String LoadString(const String& path);
void OpenUrl(const String& url);
void SetMouseVisible(bool visible);
void ValidateDeviceWindow();
int DeviceWidth();
int DeviceHeight();
void SetDeviceWindow(int width, int height, int flags);
bool IsWindowFullscreen();
void SetSwapInterval(int interval);
void EnumDisplayModes();
const std::vector<DisplayMode>& DisplayModes();
DisplayMode* DesktopMode();

}  // namespace app
