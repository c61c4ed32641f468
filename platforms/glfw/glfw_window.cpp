// The GLFW host's window: opening and reopening it (each opening is a new
// OpenGL context; a refused one falls back or stops with the reason), its
// size in framebuffer pixels and the pointer scaled to them, the display
// modes, the swap interval and the mouse cursor.
#include "platforms/glfw/qvglfwgame.h"

#include <string>

#include "platforms/glfw/glfw2.h"
#include "host/graphics_seq.h"
#include "host/key_space.h"


void LoopPlatform::WindowSize(int* width, int* height) { glfw2::GetWindowSize(width, height); }
void LoopPlatform::FramebufferSize(int* width, int* height) { glfw2::GetFramebufferSize(width, height); }
void LoopPlatform::CursorPos(int* x, int* y) { glfw2::GetMousePos(x, y); }
std::string LoopPlatform::LastError() { return glfw2::TakeLastError(); }

bool LoopPlatform::OpenWindow(const WindowRequest& r) {
    return glfw2::OpenWindow(r.width, r.height, r.red, r.green, r.blue, r.alpha, r.depth, r.stencil,
                             r.fullscreen ? glfw2::kFullscreen : glfw2::kWindow);
}

void QvGlfwGame::ReleaseHeldKeys() {
    for (int key = 0; key <= glfw2::kKeyLast; ++key) {
        int code = TransKey(key);
        if (code != 0 && glfw2::GetKey(key) == glfw2::kPress) KeyEvent(kKeyUpEvent, code);
    }
}

namespace {

constexpr WindowRequest kUsualWindow = {kUsualWindowWidth, kUsualWindowHeight, 8, 8, 8, 0, 0, 0, false};

// "640 x 480"
String WindowSizeText(const WindowRequest& request) {
    return FromUtf8(std::to_string(request.width) + " x " + std::to_string(request.height));
}

// "Cannot open a 640 x 480 window: <the window system's reason>"
String WindowProblem(const WindowRequest& request, const std::string& reason) {
    return u"Cannot open a " + WindowSizeText(request) + (request.fullscreen ? u" full-screen" : u"") + u" window: " +
           FromUtf8(reason.empty() ? "no reason given" : reason);
}

}  // namespace

QvGlfwGame::FirstWindow QvGlfwGame::ChooseFirstWindow() {
    FirstWindow first;
    if (std::optional<QvDisplayMode> desktop = commandLine.fullscreen ? GetDesktopMode() : std::nullopt) {
        first.width = desktop->width;
        first.height = desktop->height;
        first.fullscreen = true;
    } else {
        first.width = firstWidth > 0 ? firstWidth : kUsualWindow.width;
        first.height = firstHeight > 0 ? firstHeight : kUsualWindow.height;
    }
    return first;
}

void QvGlfwGame::OpenFirstWindow(const FirstWindow& first) {
    if (first.fullscreen) {
        SetDeviceWindow(first.width, first.height, 1);
    } else {
        const WindowRequest& r = kUsualWindow;
        SetGlfwWindow(first.width, first.height, r.red, r.green, r.blue, r.alpha, r.depth, r.stencil, r.fullscreen);
    }
}

bool QvGlfwGame::OpenWindowWithHints(const WindowRequest& request) {
    // The window system forgets hints after every opening.
    glfw2::OpenWindowHint(glfw2::kRefreshRate, 60);
    glfw2::OpenWindowHint(glfw2::kWindowNoResize, 0);
    return platform->OpenWindow(request);
}

void QvGlfwGame::SetGlfwWindow(int width, int height, int red, int green, int blue, int alpha, int depth,
                               int stencil, bool fullscreen) {
    ReleaseHeldKeys();
    QvGlfwVideoMode desktop;
    glfw2::GetDesktopMode(&desktop);
    glfw2::CloseWindow();
    WindowRequest request = {width, height, red, green, blue, alpha, depth, stencil, fullscreen};
    if (!OpenWindowWithHints(request)) {
        if (!fullscreen) RuntimeErrorStop(WindowProblem(request, platform->LastError()));
        // A refused full-screen mode leaves the player the usual window rather than none.
        qvPrint(WindowProblem(request, platform->LastError()) + u"; opening a " + WindowSizeText(kUsualWindow) +
                u" window instead");
        request = kUsualWindow;
        if (!OpenWindowWithHints(request)) RuntimeErrorStop(WindowProblem(request, platform->LastError()));
    }
    glfwGraphicsSeq += 1;
    windowFullscreen = request.fullscreen;
    if (!request.fullscreen) {
        glfw2::SetWindowPos((desktop.width - request.width) / 2, (desktop.height - request.height) / 2);
    }
    // Full screen too: task switchers and window lists name the window by its title.
    glfw2::SetWindowTitle("Zentrove");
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
    SetGlfwWindow(width, height, 8, 8, 8, 0, 0, 0, (flags & 1) != 0);
}

int QvGlfwGame::GetDeviceWidth() {
    int width, height;
    platform->FramebufferSize(&width, &height);
    return width;
}

int QvGlfwGame::GetDeviceHeight() {
    int width, height;
    platform->FramebufferSize(&width, &height);
    return height;
}

// A scaled desktop gives the window more pixels than screen coordinates; the
// pointer is scaled by the same ratio, so a click lands where it is drawn.
void QvGlfwGame::PointerToFramebuffer(float* x, float* y) {
    int windowWidth, windowHeight, pixelWidth, pixelHeight;
    platform->WindowSize(&windowWidth, &windowHeight);
    platform->FramebufferSize(&pixelWidth, &pixelHeight);
    if (windowWidth > 0) *x = *x * static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
    if (windowHeight > 0) *y = *y * static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
}

QvGlfwVideoMode QvGlfwGame::GetGlfwDesktopMode() {
    QvGlfwVideoMode mode;
    glfw2::GetDesktopMode(&mode);
    return mode;
}

std::vector<QvGlfwVideoMode> QvGlfwGame::GetGlfwVideoModes() {
    constexpr int kMaxModes = 1024;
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
