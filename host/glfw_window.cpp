// The GLFW host's window: opening and reopening it (each opening is a new
// OpenGL context), its size, the display modes, the swap interval and the
// mouse cursor.
#include "host/qvglfwgame.h"

#include "host/glfw2.h"
#include "host/graphics_seq.h"
#include "input/input_device.h"

int glfwGraphicsSeq = 0;

// Sends a key-up for each GLFW key currently pressed that TransKey maps to a nonzero code, so the
// game is left holding no key when the window closes and reopens.
void QvGlfwGame::ReleaseHeldKeys() {
    for (int key = 0; key <= glfw2::kKeyLast; ++key) {
        int code = TransKey(key);
        if (code != 0 && glfw2::GetKey(key) == glfw2::kPress) KeyEvent(kKeyUpEvent, code);
    }
}

void QvGlfwGame::SetGlfwWindow(int width, int height, int red, int green, int blue, int alpha, int depth,
                               int stencil, bool fullscreen) {
    ReleaseHeldKeys();
    // The desktop size is read before the old window closes and later centres a new window.
    QvGlfwVideoMode desktop;
    glfw2::GetDesktopMode(&desktop);
    glfw2::CloseWindow();
    glfw2::OpenWindowHint(glfw2::kRefreshRate, 60);
    glfw2::OpenWindowHint(glfw2::kWindowNoResize, 0);
    if (fullscreen) {
        glfw2::OpenWindow(width, height, red, green, blue, alpha, depth, stencil, glfw2::kFullscreen);
        glfwGraphicsSeq += 1;
    } else {
        glfw2::OpenWindow(width, height, red, green, blue, alpha, depth, stencil, glfw2::kWindow);
        glfwGraphicsSeq += 1;
        // A 640 x 480 window on a 1920 x 1080 desktop goes to (640, 300); an odd difference rounds
        // toward zero.
        glfw2::SetWindowPos((desktop.width - width) / 2, (desktop.height - height) / 2);
        glfw2::SetWindowTitle("Zentrove");
    }
    // The new window brings a new context, so the stored interval is applied again; a negative
    // value is stored but never passed to GLFW.
    if (swapInterval >= 0) glfw2::SwapInterval(swapInterval);
    glfw2::Enable(glfw2::kKeyRepeat);
    glfw2::Disable(glfw2::kAutoPollEvents);
    glfw2::SetKeyCallback(OnKey);
    glfw2::SetCharCallback(OnChar);
    glfw2::SetMouseButtonCallback(OnMouseButton);
    glfw2::SetMousePosCallback(OnMousePos);
    glfw2::SetWindowCloseCallback(OnWindowClose);
}

void QvGlfwGame::SetDeviceWindow(int width, int height, int flags) {
    // Only bit 0 of flags is read, to choose full screen; the window asks for 8 bits per colour
    // channel and no alpha, depth or stencil bits.
    SetGlfwWindow(width, height, 8, 8, 8, 0, 0, 0, (flags & 1) != 0);
}

int QvGlfwGame::GetDeviceWidth() {
    // Each call asks GLFW for the size anew; both values are read and one is kept.
    int width, height;
    glfw2::GetWindowSize(&width, &height);
    return width;
}

int QvGlfwGame::GetDeviceHeight() {
    int width, height;
    glfw2::GetWindowSize(&width, &height);
    return height;
}

QvGlfwVideoMode QvGlfwGame::GetGlfwDesktopMode() {
    QvGlfwVideoMode mode;
    glfw2::GetDesktopMode(&mode);
    return mode;
}

std::vector<QvGlfwVideoMode> QvGlfwGame::GetGlfwVideoModes() {
    constexpr int kMaxModes = 1024;
    // Room for up to 1024 modes, then shrunk to the count GLFW reports: 12 modes leave a vector of
    // 12.
    std::vector<QvGlfwVideoMode> modes(kMaxModes);
    modes.resize(glfw2::GetVideoModes(modes.data(), kMaxModes));
    return modes;
}

namespace {

// The platform-neutral record of a GLFW video mode: its size; this host
// leaves the other fields 0.
QvDisplayMode DisplayModeOf(const QvGlfwVideoMode& mode) { return {mode.width, mode.height, 0, 0, 0}; }

}  // namespace

std::vector<QvDisplayMode> QvGlfwGame::GetDisplayModes() {
    std::vector<QvDisplayMode> result;
    for (const QvGlfwVideoMode& mode : GetGlfwVideoModes()) result.push_back(DisplayModeOf(mode));
    return result;
}

std::optional<QvDisplayMode> QvGlfwGame::GetDesktopMode() {
    QvGlfwVideoMode mode = GetGlfwDesktopMode();
    // A size of zero or less gives nullopt, so app::EnumDisplayModes falls back to the device
    // size.
    if (mode.width <= 0 || mode.height <= 0) return std::nullopt;
    return DisplayModeOf(mode);
}

void QvGlfwGame::SetSwapInterval(int interval) {
    swapInterval = interval;
    if (interval >= 0) glfw2::SwapInterval(interval);
}

void QvGlfwGame::SetMouseVisible(bool visible) {
    if (visible) {
        glfw2::Enable(glfw2::kMouseCursor);
    } else {
        glfw2::Disable(glfw2::kMouseCursor);
    }
}
