// The browser host: the GLFW host built with emscripten, its loop driven by
// the browser's animation frames instead of a loop that sleeps.
//
//   emcmake cmake -S . -B build-web && cmake --build build-web   // or: make web
//
// This folder is the browser's platform library, linked beside platforms/glfw
// (emscripten's GLFW on the canvas): its QvTarvikGame::MainWith makes a
// QvWebGame, whose Run
// opens the window on the page's canvas at the canvas's size, starts the game
// and hands WebPass to the browser, which calls it once per animation frame;
// WebPass runs the desktop's RunPass whenever an update is due, so the 60 Hz
// schedule and its catch-up rule are the desktop's. Nothing blocks: the loop
// platform's Sleep and WaitEvents return at once, and a hidden tab counts as
// an inactive window (the game suspends, and resumes when it shows again).
// Touches on the canvas reach the game as touches, each a finger of its own
// (touch_slots.h), finger 0 being the pointer.
//
// The page (web/index.html) owns what happens around the game: it mounts the
// saved-state folder, downloads the data, sizes the canvas to the browser
// window and shows the end page once the game has quit.
#pragma once

#include "platforms/glfw/joystick.h"
#include "platforms/glfw/qvglfwgame.h"

// Where the browser build keeps things in emscripten's file system.
inline constexpr char kWebGameFolder[] = "/zentrove";      // data/ lies below it
inline constexpr char kWebStateFolder[] = "/zentrove-save";  // IndexedDB-backed; the current directory

class QvWebGame : public QvGlfwGame {
public:
    QvWebGame();

    void Run() override;
    void SetGlfwWindow(int width, int height, int red, int green, int blue, int alpha, int depth, int stencil,
                       bool fullscreen) override;
    void OpenUrl(const String& url) override;
    int GetDeviceWidth() override;
    int GetDeviceHeight() override;
    // Each save is also kept at once in the page's local storage, which a
    // closed tab cannot lose as it can lose IndexedDB's slower write.
    int SaveState(const String& text) override;
    String LoadState() override;
    unsigned char* DecodeImageData(const String& path, const std::vector<unsigned char>& bytes, int* width,
                                   int* height, int* depth) override;
    bool LoadAudioInto(const String& path, SoundSink& sink) override;
    // The browser's files are in memory already: their bytes are kept.
    KeptFile LoadKeptData(const String& path, std::vector<unsigned char>* bytes) override;

    // One animation frame: a loop pass if an update is due (or the game has no rate).
    void WebPass();
    // Whether WebPass at this time runs a pass.
    bool PassDue(double now) const;

private:
    // Logs a file that is there but could not be decoded.
    void LogIfUnreadable(const String& path);

    bool windowOpened = false;
};

// The browser's pads, through the Gamepad API.
JoystickSource& WebJoysticks();
