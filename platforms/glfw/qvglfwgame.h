// The GLFW host: owns the window, runs the program's only loop and maps the
// framework's files onto folders beside the executable. GLFW is the window
// layer of every platform (a desktop's GLFW, or emscripten's on a canvas); the
// platform library linked beside this one (platforms/linux, platforms/web)
// defines the start-up and what else differs.
//
//   QvTarvikGame::MainWith(argc, argv, StartMyApp);   // start-up, Run, exit
//
// Run opens the usual window, kUsualWindowWidth x kUsualWindowHeight (or, when
// the command line asks, a full-screen one at the desktop's size), starts the game and repeats passes: render and
// present, sleep until the next update is due, pump events, suspend or resume
// on focus, then run the due updates (at most 4 a pass; a larger backlog is
// dropped, so a slow machine slows the game down instead of skipping ahead).
//
// The loop and the window reach the window system through LoopPlatform, so
// tests can drive them with a scripted clock, scripted focus, a window that
// will not open or a framebuffer larger than the window.
//
// One file per concern: glfw_loop.cpp (the loop), glfw_window.cpp (window,
// display modes), glfw_paths.cpp (framework paths), glfw_input.cpp (keys and
// mouse), joystick.cpp (pads, read from the platform's JoystickSource).
#pragma once

#include <string>

#include "host/command_line.h"
#include "host/qvgame.h"

// The window the host asks for.
struct WindowRequest {
    int width, height;                            // screen coordinates
    int red, green, blue, alpha, depth, stencil;  // bits
    bool fullscreen;
};

// What the host needs from the window system (GLFW by default): the loop's
// clock, events and focus, and the window with its sizes and pointer.
class LoopPlatform {
public:
    virtual ~LoopPlatform() = default;
    virtual double Time();
    virtual void Sleep(double seconds);
    virtual void PollEvents();
    virtual void WaitEvents();
    virtual bool WindowOpen();
    virtual bool WindowActive();
    virtual void SwapBuffers();
    // Opens the one window and its OpenGL context; false, with the window
    // system's reason in LastError, when it cannot.
    virtual bool OpenWindow(const WindowRequest& request);
    virtual std::string LastError();
    // The window in screen coordinates; its framebuffer in pixels, which a
    // scaled desktop makes larger.
    virtual void WindowSize(int* width, int* height);
    virtual void FramebufferSize(int* width, int* height);
    virtual void CursorPos(int* x, int* y);
};

struct QvGlfwVideoMode {
    int width, height, red, green, blue;
};

class QvGlfwGame : public QvGame {
public:
    static QvGlfwGame* _glfwGame;

    QvGlfwGame();

    void SetUpdateRate(int rate) override;
    int Millisecs() override;
    String PathToFilePath(const String& path) override;
    bool PollJoystick(int unit, float* joyX, float* joyY, float* joyZ, bool* buttons) override;
    void SetMouseVisible(bool visible) override;
    // The framebuffer's size: the pixels the game draws.
    int GetDeviceWidth() override;
    int GetDeviceHeight() override;
    void SetDeviceWindow(int width, int height, int flags) override;
    bool IsWindowFullscreen() override { return windowFullscreen; }
    std::vector<QvDisplayMode> GetDisplayModes() override;
    std::optional<QvDisplayMode> GetDesktopMode() override;
    void SetSwapInterval(int interval) override;

    // (Re)opens the window, titled "Zentrove". A refused full-screen mode
    // falls back to the usual window; a window that cannot open at all
    // stops the program with the window system's reason (status -1).
    virtual void SetGlfwWindow(int width, int height, int red, int green, int blue, int alpha, int depth,
                               int stencil, bool fullscreen);
    virtual QvGlfwVideoMode GetGlfwDesktopMode();
    virtual std::vector<QvGlfwVideoMode> GetGlfwVideoModes();
    virtual void Run();

    // One pass of the main loop (render, present, wait, events, updates).
    void RunPass();
    void SetLoopPlatform(LoopPlatform* newPlatform) { platform = newPlatform; }
    // What the command line asked for; read by Run's first window.
    void SetCommandLine(const CommandLine& line) { commandLine = line; }
    double NextUpdate() const { return nextUpdate; }

    // Window-system callbacks (GLFW 2 numbering), forwarded to the host as events.
    static void OnKey(int key, int action);
    static void OnChar(int character, int action);
    static void OnMouseButton(int button, int action);
    static void OnMousePos(int x, int y);
    static int OnWindowClose();
    // The character a key code types from OnKey (0 for none).
    static int KeyToChar(int code);
    // GLFW 2 key number -> key code (0 for keys without a code).
    static int TransKey(int key);

protected:
    double updatePeriod = 0.0;
    double nextUpdate = 0.0;
    String exeFolder;
    String internalFolder;
    int swapInterval = 1;
    LoopPlatform* platform;
    CommandLine commandLine;
    bool windowFullscreen = false;

public:
    // A first window of this size instead of the usual one, for tools that
    // measure the game at a given size.
    void SetFirstWindowSize(int width, int height) {
        firstWidth = width;
        firstHeight = height;
    }

private:
    int firstWidth = 0, firstHeight = 0;  // 0: the usual window
    void ReleaseHeldKeys();
    struct FirstWindow {
        int width = 0, height = 0;
        bool fullscreen = false;
    };
    // The first window: the desktop's size for a full-screen start (when the
    // desktop's mode is known), else the usual window's or the size
    // SetFirstWindowSize gave.
    FirstWindow ChooseFirstWindow();
    void OpenFirstWindow(const FirstWindow& first);
    bool OpenWindowWithHints(const WindowRequest& request);
    // Pointer positions arrive in screen coordinates; the game draws in framebuffer pixels.
    void PointerToFramebuffer(float* x, float* y);
    static void SendMouseEvent(int kind, int button, int x, int y);
};

// The desktop's host: the GLFW host with what the desktop's platform
// library defines (opening URLs). Its start-up is each platform's own.
class QvTarvikGame : public QvGlfwGame {
public:
    void OpenUrl(const String& url) override;

    // The program's start-up. The host does not know the program's
    // application: this is defined by the program's entry file, beside main,
    // and hands the application's start-up to MainWith.
    static int Main(int argc, char** argv);
    // The start-up sequence, defined by the platform library the program
    // links: the command line answered (help, version, mistakes), GLFW, the
    // platform's one host, its fatal-error handlers, locale, qvInit; then
    // createApp (which sets up the rest of the program's globals and
    // constructs its App) and Run. The first form parses argv itself.
    static int MainWith(const CommandLine& line, void (*createApp)());
    static int MainWith(int argc, char** argv, void (*createApp)()) {
        return MainWith(ParseCommandLine(argc, argv), createApp);
    }
};
