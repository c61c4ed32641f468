/*
 * Implements the GLFW 2 style layer over GLFW 3, with the one window, the pending hints and the
 * game's callbacks kept in file-scope state. OpenWindow destroys any earlier window, applies the
 * stored hints, creates the new window, makes its context current and installs the GLFW 3
 * callbacks. Those callbacks translate each event and pass it to whichever GLFW 2 style function
 * the host last registered, so Set*Callback works before or after a window opens. Every call that
 * needs a window does nothing, or reports zeroes and releases, while none is open. Key numbers
 * convert both ways through one special-key table plus the printable, function-key and keypad
 * ranges.
 */
#include "platforms/glfw/glfw2.h"

#include <GLFW/glfw3.h>

#include <ctime>
#include <string>

#include "platforms/glfw/qvglfwgame.h"

namespace glfw2 {
namespace {

// The one open window, or nullptr; OpenWindow replaces it and CloseWindow clears it, and every
// call that uses it checks it first.
GLFWwindow* window = nullptr;
// Pending hints set by OpenWindowHint; the next OpenWindow reads them and then resets them.
int refreshRateHint = 0;
bool noResizeHint = false;
// Unlike the hints, this outlives windows; OnGlfwKey reads it on every GLFW_REPEAT event.
bool keyRepeat = false;

// Registered by the host; a null pointer makes its trampoline drop the event.
KeyFun keyFun = nullptr;
CharFun charFun = nullptr;
MouseButtonFun mouseButtonFun = nullptr;
MousePosFun mousePosFun = nullptr;
WindowCloseFun windowCloseFun = nullptr;
ErrorFun errorFun = nullptr;

// The last error's description, kept here rather than asked of GLFW, whose
// browser port has no glfwGetError.
std::string lastError;

// A null description is stored as an empty string, so TakeLastError and the error callback always
// get valid text.
void OnGlfwError(int code, const char* description) {
    lastError = description ? description : "";
    if (errorFun) errorFun(code, lastError.c_str());
}

struct KeyPair {
    int glfw3, glfw2;
};

// Special keys; printable keys share their number in both versions.
constexpr KeyPair kSpecialKeys[] = {
    {GLFW_KEY_ESCAPE, kKeyEsc},          {GLFW_KEY_UP, kKeyUp},
    {GLFW_KEY_DOWN, kKeyDown},           {GLFW_KEY_LEFT, kKeyLeft},
    {GLFW_KEY_RIGHT, kKeyRight},         {GLFW_KEY_LEFT_SHIFT, kKeyLShift},
    {GLFW_KEY_RIGHT_SHIFT, kKeyRShift},  {GLFW_KEY_LEFT_CONTROL, kKeyLCtrl},
    {GLFW_KEY_RIGHT_CONTROL, kKeyRCtrl}, {GLFW_KEY_LEFT_ALT, kKeyLAlt},
    {GLFW_KEY_RIGHT_ALT, kKeyRAlt},      {GLFW_KEY_TAB, kKeyTab},
    {GLFW_KEY_ENTER, kKeyEnter},         {GLFW_KEY_BACKSPACE, kKeyBackspace},
    {GLFW_KEY_INSERT, kKeyInsert},       {GLFW_KEY_DELETE, kKeyDel},
    {GLFW_KEY_PAGE_UP, kKeyPageUp},      {GLFW_KEY_PAGE_DOWN, kKeyPageDown},
    {GLFW_KEY_HOME, kKeyHome},           {GLFW_KEY_END, kKeyEnd},
    {GLFW_KEY_KP_DIVIDE, kKeyKpDivide},  {GLFW_KEY_KP_MULTIPLY, kKeyKpMultiply},
    {GLFW_KEY_KP_SUBTRACT, kKeyKpSubtract}, {GLFW_KEY_KP_ADD, kKeyKpAdd},
    {GLFW_KEY_KP_DECIMAL, kKeyKpDecimal}, {GLFW_KEY_KP_EQUAL, kKeyKpEqual},
    {GLFW_KEY_KP_ENTER, kKeyKpEnter},    {GLFW_KEY_NUM_LOCK, kKeyKpNumLock},
    {GLFW_KEY_CAPS_LOCK, kKeyCapsLock},  {GLFW_KEY_SCROLL_LOCK, kKeyScrollLock},
    {GLFW_KEY_PAUSE, kKeyPause},         {GLFW_KEY_LEFT_SUPER, kKeyLSuper},
    {GLFW_KEY_RIGHT_SUPER, kKeyRSuper},  {GLFW_KEY_MENU, kKeyMenu},
};

// The printable keys GLFW 3 knows; both versions number them by their
// unshifted ASCII character.
bool IsPrintable(int key) {
    // Each range is contiguous in GLFW 3's numbering: comma through 9 takes in minus, period,
    // slash and the digits, and A through right bracket takes in the letters, left bracket and
    // backslash.
    return key == GLFW_KEY_SPACE || key == GLFW_KEY_APOSTROPHE || (key >= GLFW_KEY_COMMA && key <= GLFW_KEY_9) ||
           key == GLFW_KEY_SEMICOLON || key == GLFW_KEY_EQUAL ||
           (key >= GLFW_KEY_A && key <= GLFW_KEY_RIGHT_BRACKET) || key == GLFW_KEY_GRAVE_ACCENT;
}

void OnGlfwKey(GLFWwindow*, int key, int, int action, int) {
    // Keys with no GLFW 2 number, including GLFW_KEY_UNKNOWN (-1), come back as -1 and are dropped
    // here.
    int key2 = KeyFromGlfw3(key);
    if (key2 < 0 || !keyFun) return;
    if (action == GLFW_REPEAT) {
        if (keyRepeat) keyFun(key2, kPress);  // GLFW 2 reported repeats as further presses
        return;
    }
    // Repeats have returned above, so any action other than a press is a release.
    keyFun(key2, action == GLFW_PRESS ? kPress : kRelease);
}

void OnGlfwChar(GLFWwindow*, unsigned int codepoint) {
    // Characters are reported only as presses; no release ever follows.
    if (charFun) charFun(static_cast<int>(codepoint), kPress);
}

void OnGlfwMouseButton(GLFWwindow*, int button, int action, int) {
    if (mouseButtonFun) mouseButtonFun(button, action == GLFW_PRESS ? kPress : kRelease);
}

void OnGlfwCursorPos(GLFWwindow*, double x, double y) {
    // The fractional cursor position is truncated toward zero.
    if (mousePosFun) mousePosFun(static_cast<int>(x), static_cast<int>(y));
}

void OnGlfwClose(GLFWwindow* closing) {
    // The window stays open unless the game's callback agrees to close it.
    if (windowCloseFun && windowCloseFun() == 0) glfwSetWindowShouldClose(closing, GLFW_FALSE);
}

// Called after each window creation, because GLFW 3 callbacks belong to a window and each
// OpenWindow makes a new one.
void InstallGlfwCallbacks() {
    glfwSetKeyCallback(window, OnGlfwKey);
    glfwSetCharCallback(window, OnGlfwChar);
    glfwSetMouseButtonCallback(window, OnGlfwMouseButton);
    glfwSetCursorPosCallback(window, OnGlfwCursorPos);
    glfwSetWindowCloseCallback(window, OnGlfwClose);
}

}  // namespace

void SetErrorCallback(ErrorFun callback) {
    errorFun = callback;
    // Installing the trampoline here as well as in Init lets errors raised before Init reach the
    // callback.
    glfwSetErrorCallback(OnGlfwError);
}

// The swap hands over the text and leaves lastError empty, so a second call returns "" until
// another error occurs.
std::string TakeLastError() {
    std::string description;
    description.swap(lastError);
    return description;
}

bool Init() {
    // Set before glfwInit so that its own failures are recorded and reported too.
    glfwSetErrorCallback(OnGlfwError);
    return glfwInit() == GLFW_TRUE;
}
void Terminate() { glfwTerminate(); }
double GetTime() { return glfwGetTime(); }

void Sleep(double seconds) {
    // Zero or negative durations return at once.
    if (seconds <= 0) return;
    struct timespec wait;
    wait.tv_sec = static_cast<time_t>(seconds);
    // Example: 1.25 s splits into tv_sec 1 and tv_nsec 250000000.
    wait.tv_nsec = static_cast<long>((seconds - static_cast<double>(wait.tv_sec)) * 1e9);
    // When a signal interrupts nanosleep, it writes the unslept remainder back into wait, so the
    // next round sleeps only what is left.
    while (nanosleep(&wait, &wait) != 0) {
    }
}

void OpenWindowHint(int target, int hint) {
    // Targets other than these two are ignored.
    if (target == kRefreshRate) refreshRateHint = hint;
    if (target == kWindowNoResize) noResizeHint = hint != 0;
}

bool OpenWindow(int width, int height, int red, int green, int blue, int alpha, int depth, int stencil, int mode) {
    // Destroying the earlier window and its context first keeps at most one window in existence.
    CloseWindow();
    // Resets GLFW's own hints so that nothing from an earlier open carries over.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RED_BITS, red);
    glfwWindowHint(GLFW_GREEN_BITS, green);
    glfwWindowHint(GLFW_BLUE_BITS, blue);
    glfwWindowHint(GLFW_ALPHA_BITS, alpha);
    glfwWindowHint(GLFW_DEPTH_BITS, depth);
    glfwWindowHint(GLFW_STENCIL_BITS, stencil);
    // A stored rate of zero or less means no preference.
    glfwWindowHint(GLFW_REFRESH_RATE, refreshRateHint > 0 ? refreshRateHint : GLFW_DONT_CARE);
    glfwWindowHint(GLFW_RESIZABLE, noResizeHint ? GLFW_FALSE : GLFW_TRUE);
#ifdef GLFW_X11_CLASS_NAME  // not in a browser's GLFW
    // The X11 class lets desktops match the window to the game's menu entry.
    glfwWindowHintString(GLFW_X11_CLASS_NAME, "zentrove");
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "zentrove");
#endif
    // Any mode other than kFullscreen opens a window on the desktop.
    GLFWmonitor* monitor = mode == kFullscreen ? glfwGetPrimaryMonitor() : nullptr;
    window = glfwCreateWindow(width, height, "", monitor, nullptr);
    // GLFW 2 forgot its hints after every open.
    refreshRateHint = 0;
    noResizeHint = false;
    // The stored hints have already been cleared, even when creation fails.
    if (!window) return false;
    // The context must be current before the game makes GL calls and before SwapInterval, which
    // acts on the current context.
    glfwMakeContextCurrent(window);
    InstallGlfwCallbacks();
    return true;
}

void CloseWindow() {
    if (!window) return;
    glfwDestroyWindow(window);
    window = nullptr;
}

int GetWindowParam(int param) {
    if (!window) return 0;
    switch (param) {
        // Reads 1 until the close flag is set, which OnGlfwClose allows only when the game's
        // callback agrees.
        case kOpened: return glfwWindowShouldClose(window) ? 0 : 1;
        case kActive: return glfwGetWindowAttrib(window, GLFW_FOCUSED);
        default: return 0;
    }
}

void GetWindowSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    // With no window the outputs stay 0 by 0.
    if (window) glfwGetWindowSize(window, width, height);
}

void GetFramebufferSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    if (window) glfwGetFramebufferSize(window, width, height);
}

void SetWindowPos(int x, int y) {
    if (window) glfwSetWindowPos(window, x, y);
}

void SetWindowTitle(const char* title) {
    if (window) glfwSetWindowTitle(window, title);
}

void SwapBuffers() {
    if (window) glfwSwapBuffers(window);
}

void SwapInterval(int interval) {
    // Affects the current context, which is the one OpenWindow made current.
    if (window) glfwSwapInterval(interval);
}

void PollEvents() { glfwPollEvents(); }
void WaitEvents() { glfwWaitEvents(); }

void Enable(int feature) {
    if (feature == kKeyRepeat) keyRepeat = true;
    if (feature == kMouseCursor && window) glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
}

void Disable(int feature) {
    if (feature == kKeyRepeat) keyRepeat = false;
    if (feature == kMouseCursor && window) glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
    // kAutoPollEvents: GLFW 3 never pumps events by itself.
}

// GLFW stores blue before green; the host's record keeps red, green, blue.
static QvGlfwVideoMode VideoModeOf(const GLFWvidmode& mode) {
    // The monitor's refresh rate is not carried into the host's record.
    return {mode.width, mode.height, mode.redBits, mode.greenBits, mode.blueBits};
}

void GetDesktopMode(QvGlfwVideoMode* mode) {
    *mode = {0, 0, 0, 0, 0};
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* current = monitor ? glfwGetVideoMode(monitor) : nullptr;
    // Without a primary monitor or a current mode, the record stays all zero.
    if (current) *mode = VideoModeOf(*current);
}

int GetVideoModes(QvGlfwVideoMode* list, int maxCount) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (!monitor) return 0;
    int count = 0;
    const GLFWvidmode* modes = glfwGetVideoModes(monitor, &count);
    if (!modes) return 0;
    int n = 0;
    // At most maxCount modes are copied; the return value is the number written.
    for (; n < count && n < maxCount; ++n) list[n] = VideoModeOf(modes[n]);
    return n;
}

int GetKey(int key) {
    int key3 = KeyToGlfw3(key);
    // A key with no GLFW 3 number, or a query made with no window open, reads as released.
    if (!window || key3 < 0) return kRelease;
    return glfwGetKey(window, key3) == GLFW_PRESS ? kPress : kRelease;
}

void GetMousePos(int* x, int* y) {
    double dx = 0, dy = 0;
    // With no window open, the position reported is 0, 0.
    if (window) glfwGetCursorPos(window, &dx, &dy);
    *x = static_cast<int>(dx);
    *y = static_cast<int>(dy);
}

void SetKeyCallback(KeyFun callback) { keyFun = callback; }
void SetCharCallback(CharFun callback) { charFun = callback; }
void SetMouseButtonCallback(MouseButtonFun callback) { mouseButtonFun = callback; }
void SetMousePosCallback(MousePosFun callback) { mousePosFun = callback; }
void SetWindowCloseCallback(WindowCloseFun callback) { windowCloseFun = callback; }

int KeyFromGlfw3(int glfw3Key) {
    // Printable keys keep their number, so GLFW_KEY_A (65) returns 65.
    if (IsPrintable(glfw3Key)) return glfw3Key;
    // The function keys run contiguously in both versions: GLFW 3's F3 is F1 + 2, which gives
    // kKeyF1 + 2 = 260.
    if (glfw3Key >= GLFW_KEY_F1 && glfw3Key <= GLFW_KEY_F25) return kKeyF1 + (glfw3Key - GLFW_KEY_F1);
    // Example: KP_5 gives kKeyKp0 + 5 = 302 + 5 = 307.
    if (glfw3Key >= GLFW_KEY_KP_0 && glfw3Key <= GLFW_KEY_KP_9) return kKeyKp0 + (glfw3Key - GLFW_KEY_KP_0);
    // The remaining special keys are found by a linear search of the pair table.
    for (const KeyPair& pair : kSpecialKeys)
        if (pair.glfw3 == glfw3Key) return pair.glfw2;
    return -1;
}

int KeyToGlfw3(int glfw2Key) {
    // IsPrintable tests GLFW 3 numbers, and it applies here because printable keys share their
    // number in both versions.
    if (IsPrintable(glfw2Key)) return glfw2Key;
    if (glfw2Key >= kKeyF1 && glfw2Key <= kKeyF25) return GLFW_KEY_F1 + (glfw2Key - kKeyF1);
    if (glfw2Key >= kKeyKp0 && glfw2Key <= kKeyKp9) return GLFW_KEY_KP_0 + (glfw2Key - kKeyKp0);
    for (const KeyPair& pair : kSpecialKeys)
        if (pair.glfw2 == glfw2Key) return pair.glfw3;
    return -1;
}

}  // namespace glfw2
