#include "platforms/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/key_space.h"
#include "host/tasks.h"
#include "platforms/glfw/glfw_start.h"
#include "platforms/web/touch_slots.h"

// ---- the page's side ----------------------------------------------------

// Writes the file system's saved-state folder to IndexedDB. A save while an
// earlier one is still being written is written after it, never alongside.
EM_JS(void, zt_sync_saved_state, (), {
    if (Module.ztSyncing) {
        Module.ztSyncAgain = true;
        return;
    }
    Module.ztSyncing = true;
    var done = function(error) {
        if (error) console.error("Zentrove: could not store the saved state: " + error);
        if (Module.ztSyncAgain) {
            Module.ztSyncAgain = false;
            FS.syncfs(false, done);
            return;
        }
        Module.ztSyncing = false;
        Module.ztStored = (Module.ztStored || 0) + 1;  // how many saves have reached IndexedDB
    };
    FS.syncfs(false, done);
});

// IndexedDB is written later, in several steps, and a tab closed meanwhile
// loses the write; the page's local storage takes the text at once. Every
// save writes it, so it is never older than the file (a copy that cannot be
// written is removed rather than left stale).
EM_JS(void, zt_keep_saved_text, (const char* text), {
    try {
        localStorage.setItem("zentrove-state", UTF8ToString(text));
    } catch (error) {
        console.warn("Zentrove: the saved state waits for IndexedDB: " + error);
        try { localStorage.removeItem("zentrove-state"); } catch (ignored) {}
    }
    Module.ztSaved = (Module.ztSaved || 0) + 1;  // how many saves the game has made
});

// The kept text's length in UTF-8 bytes, -1 when there is none.
EM_JS(int, zt_kept_saved_length, (), {
    try {
        var text = localStorage.getItem("zentrove-state");
        return text === null ? -1 : lengthBytesUTF8(text);
    } catch (error) {
        return -1;
    }
});

EM_JS(void, zt_copy_kept_saved_text, (char* out, int size), {
    stringToUTF8(localStorage.getItem("zentrove-state") || "", out, size);
});

EM_JS(void, zt_open_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});

// The page in full screen, or back. Browsers allow full screen only shortly
// after a key, a click or the end of a touch; the game asks on a touch's
// start, so the request waits for that touch to end (zt_after_gesture). A
// refusal is only logged: the game goes on in the window.
EM_JS(void, zt_set_fullscreen, (int on), {
    Module.ztFullscreenWanted = !!on;
    Module.ztApplyFullscreen = Module.ztApplyFullscreen || function() {
        var want = Module.ztFullscreenWanted;
        if (want === undefined) return;
        var refused = function(error) { console.warn("Zentrove: full screen refused: " + error); };
        if (want && !document.fullscreenElement) {
            if (navigator.userActivation && !navigator.userActivation.isActive) return;
            document.documentElement.requestFullscreen().catch(refused);
        } else if (!want && document.fullscreenElement) {
            document.exitFullscreen().catch(refused);
        }
        Module.ztFullscreenWanted = undefined;
    };
    Module.ztApplyFullscreen();
});

// Runs inside the end of a touch, which lets a page start sound and go full
// screen: emscripten's OpenAL resumes its sound on a key or a click, and on
// the start of a touch, which browsers do not count as a gesture.
EM_JS(void, zt_after_gesture, (), {
    if (typeof AL !== "undefined") {
        for (var id in AL.contexts) {
            var context = AL.contexts[id];
            if (context && context.audioCtx && context.audioCtx.state === "suspended") context.audioCtx.resume();
        }
    }
    if (Module.ztApplyFullscreen) Module.ztApplyFullscreen();
});

// emscripten's GLFW turns a touch into a left-button press where the mouse
// last was; the host feeds touches as touches (FeedTouches) instead.
EM_JS(void, zt_leave_touches_to_the_host, (), {
    var canvas = Module.canvas;
    canvas.removeEventListener("touchstart", GLFW.onMouseButtonDown, true);
    canvas.removeEventListener("touchmove", GLFW.onMousemove, true);
    canvas.removeEventListener("touchend", GLFW.onMouseButtonUp, true);
    canvas.removeEventListener("touchcancel", GLFW.onMouseButtonUp, true);
});

EM_JS(int, zt_page_hidden, (), { return document.hidden ? 1 : 0; });

EM_JS(void, zt_log_unreadable, (const char* path), {
    console.error("Zentrove: could not decode " + UTF8ToString(path) + "; the game goes on without it");
});

// ---- the loop -----------------------------------------------------------

namespace {

// The browser calls back between frames, so nothing here may wait.
class WebLoopPlatform : public LoopPlatform {
public:
    void Sleep(double) override {}
    void WaitEvents() override { PollEvents(); }
    bool WindowOpen() override { return true; }
    bool WindowActive() override { return zt_page_hidden() == 0; }
};

WebLoopPlatform webPlatform;

QvWebGame* webGame = nullptr;

struct Size {
    int width = 0, height = 0;
};

Size CanvasSize() {
    Size size;
    emscripten_get_canvas_element_size("#canvas", &size.width, &size.height);
    return size;
}

void OnAnimationFrame() {
    if (webGame) webGame->WebPass();
}

// Browsers stop animation frames in a hidden tab, so the pass that notices
// the tab went away (and suspends the game, which saves) runs from here.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden && webGame) webGame->RunPass();
    return EM_FALSE;
}

// Each touch on the canvas as a finger of its own, at its place in the
// canvas's pixels (the canvas may have more pixels than the page gives it).
TouchSlots touchSlots;

void FeedTouches(int eventType, const EmscriptenTouchEvent& event) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const Size canvas = CanvasSize();
    const double scaleX = cssWidth > 0 ? canvas.width / cssWidth : 1.0;
    const double scaleY = cssHeight > 0 ? canvas.height / cssHeight : 1.0;
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event.touches[i];
        if (!touch.isChanged) continue;
        const float x = static_cast<float>(touch.targetX * scaleX), y = static_cast<float>(touch.targetY * scaleY);
        int finger = TouchSlots::kNoFinger, kind = 0;
        switch (eventType) {
        case EMSCRIPTEN_EVENT_TOUCHSTART: finger = touchSlots.Start(touch.identifier), kind = kTouchDownEvent; break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: finger = touchSlots.Find(touch.identifier), kind = kTouchMoveEvent; break;
        default: finger = touchSlots.End(touch.identifier), kind = kTouchUpEvent; break;
        }
        if (finger != TouchSlots::kNoFinger) webGame->TouchEvent(kind, finger, x, y);
    }
}

// Taken from the page: no scrolling or zooming, and none of the mouse events
// a browser makes from a touch, which would press the left button again.
EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* event, void*) {
    if (webGame) FeedTouches(eventType, *event);
    if (eventType == EMSCRIPTEN_EVENT_TOUCHEND) zt_after_gesture();
    return EM_TRUE;
}

void ListenToTouches() {
    zt_leave_touches_to_the_host();
    emscripten_set_touchstart_callback("#canvas", nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_FALSE, OnTouch);
}

// The text of the last save kept in the page's local storage, empty when
// there is none.
std::string KeptSavedText() {
    const int length = zt_kept_saved_length();
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    zt_copy_kept_saved_text(text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}
}  // namespace

QvWebGame::QvWebGame() {
    webGame = this;
    SetLoopPlatform(&webPlatform);
    exeFolder = FromUtf8(kWebGameFolder);
    // The state file is a plain relative path: it lands in the stored folder.
    if (chdir(kWebStateFolder) != 0)
        fprintf(stderr, "Zentrove: no folder %s: settings and scores are not kept\n", kWebStateFolder);
}

void QvWebGame::Run() {
    // The loop exists before the window, so that the swap interval set with
    // the window has a loop to apply to; the first frame comes after Run.
    emscripten_set_main_loop(OnAnimationFrame, 0, 0);
    SetGlfwWindow(kUsualWindowWidth, kUsualWindowHeight, 8, 8, 8, 0, 0, 0, false);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    ListenToTouches();
    StartGame();
    emscripten_exit_with_live_runtime();
}

// An animation frame may come early or late by a little: an update due
// within a quarter period runs now rather than a frame later, and the
// schedule itself still advances in whole periods.
bool QvWebGame::PassDue(double now) const {
    if (updateRate == 0 || suspended || nextUpdate == 0) return true;
    return nextUpdate - now < updatePeriod / 4;
}

void QvWebGame::WebPass() {
    if (PassDue(platform->Time())) RunPass();
}

// The browser window is the game's window: it opens once, on the canvas at
// the size the page gave it, whatever size is asked for; later calls switch
// the page's full screen.
void QvWebGame::SetGlfwWindow(int, int, int red, int green, int blue, int alpha, int depth,
                              int stencil, bool fullscreen) {
    if (windowOpened) {
        zt_set_fullscreen(fullscreen ? 1 : 0);
        windowFullscreen = fullscreen;  // what the game asked for; the browser answers later
        return;
    }
    Size canvas = CanvasSize();
    QvGlfwGame::SetGlfwWindow(canvas.width, canvas.height, red, green, blue, alpha, depth, stencil, false);
    windowOpened = true;
}

// The page sizes the canvas to the browser window (or the screen), so the
// canvas is the window; GLFW's own idea of it lags behind full screen.
int QvWebGame::GetDeviceWidth() { return CanvasSize().width; }
int QvWebGame::GetDeviceHeight() { return CanvasSize().height; }

void QvWebGame::OpenUrl(const String& url) { zt_open_tab(NarrowToBytes(url).c_str()); }

int QvWebGame::SaveState(const String& text) {
    zt_keep_saved_text(ToUtf8(text).c_str());
    int result = QvGlfwGame::SaveState(text);
    zt_sync_saved_state();
    return result;
}

// The kept copy is the newest: a tab closed right after a save may have left
// IndexedDB one save behind, which is then brought up to date.
String QvWebGame::LoadState() {
    const std::string kept = KeptSavedText();
    if (kept.empty()) return QvGlfwGame::LoadState();
    const String text = FromUtf8(kept);
    if (text != QvGlfwGame::LoadState()) SaveState(text);
    return text;
}

// A picture that arrived damaged is skipped as a missing one is, but said.
unsigned char* QvWebGame::DecodeImageData(const String& path, const std::vector<unsigned char>& bytes, int* width,
                                          int* height, int* depth) {
    unsigned char* pixels = QvGlfwGame::DecodeImageData(path, bytes, width, height, depth);
    if (!pixels) LogIfUnreadable(path);
    return pixels;
}

bool QvWebGame::LoadAudioInto(const String& path, SoundSink& sink) {
    const bool decoded = QvGlfwGame::LoadAudioInto(path, sink);
    if (!decoded) LogIfUnreadable(path);
    return decoded;
}

void QvWebGame::LogIfUnreadable(const String& path) {
    FILE* file = OpenFile(path, u"rb");
    if (!file) return;  // missing: the page has said so if its download failed
    fclose(file);
    zt_log_unreadable(ToUtf8(PathToFilePath(path)).c_str());
}

KeptFile QvWebGame::LoadKeptData(const String& path, std::vector<unsigned char>* bytes) {
    std::optional<std::vector<unsigned char>> loaded = LoadData(path);
    if (!loaded) return KeptFile();
    *bytes = std::move(*loaded);
    return KeptFile(*bytes);
}

// ---- the start-up -------------------------------------------------------

namespace {

// The page has no threads: a task's work runs where its result is taken.
std::thread NoThreads(std::function<void()>) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

// Stops the browser's frame loop too, and the page shows its end page.
[[noreturn]] void ExitTab(int status) {
    emscripten_force_exit(status);
    std::_Exit(status);
}

}  // namespace

// A page has no command line worth reading and no fatal signals to catch.
int QvTarvikGame::MainWith(const CommandLine& line, void (*createApp)()) {
    AnswerCommandLine(line);
    qvExitProcess = ExitTab;
    tasks::SetThreadStarter(NoThreads);
    SetPlatformJoysticks(&WebJoysticks());
    return RunGlfwProgram([]() -> QvGlfwGame* { return new QvWebGame(); }, line, createApp);
}
