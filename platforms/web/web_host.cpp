#include "platforms/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <unistd.h>

#include <cstdio>

#include "platforms/glfw/glfw_start.h"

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

EM_JS(void, zt_open_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});

// The page in full screen, or back. A refusal (no user gesture lately) is
// only logged: the game goes on in the window.
EM_JS(void, zt_set_fullscreen, (int on), {
    var refused = function(error) { console.warn("Zentrove: full screen refused: " + error); };
    if (on) {
        if (!document.fullscreenElement) document.documentElement.requestFullscreen().catch(refused);
    } else if (document.fullscreenElement) {
        document.exitFullscreen().catch(refused);
    }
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
    int result = QvGlfwGame::SaveState(text);
    zt_sync_saved_state();
    return result;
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
    SetPlatformJoysticks(&WebJoysticks());
    return RunGlfwProgram([]() -> QvGlfwGame* { return new QvWebGame(); }, line, createApp);
}
