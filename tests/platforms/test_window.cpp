// The GLFW host's window through a scripted window system: the first window
// the command line asks for, what happens when the window system refuses one,
// and how a scaled desktop's larger framebuffer reaches OpenGL and the pointer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "application/application.h"
#include "graphics/gl_api.h"
#include "graphics/gl_recorder.h"
#include "graphics/graphics.h"
#include "graphics/gxtk_graphics.h"
#include "host/app.h"
#include "host/command_line.h"
#include "host/graphics_seq.h"
#include "platforms/glfw/qvglfwgame.h"

namespace {

// Opens windows on paper; the framebuffer is pixelRatio times the window.
class ScriptedWindowSystem : public LoopPlatform {
public:
    // The loop's clock stays at 0 and its sleeping, polling and swapping do nothing, so a test
    // drives the host only through the fields below.
    double Time() override { return 0; }
    void Sleep(double) override {}
    void PollEvents() override {}
    void WaitEvents() override {}
    bool WindowOpen() override { return keepOpen; }
    bool WindowActive() override { return true; }
    void SwapBuffers() override {}

    // Every request is logged, refused ones too, so a fallback shows as two requests; only an
    // accepted one changes the size the window reports.
    bool OpenWindow(const WindowRequest& request) override {
        requests.push_back(request);
        if (refuseAll || (refuseFullscreen && request.fullscreen)) return false;
        width = request.width, height = request.height;
        return true;
    }
    std::string LastError() override { return "GLX: scripted refusal"; }
    void WindowSize(int* w, int* h) override { *w = width, *h = height; }
    // With pixelRatio 2, a 640 x 480 window reports a 1280 x 960 framebuffer.
    void FramebufferSize(int* w, int* h) override { *w = width * pixelRatio, *h = height * pixelRatio; }
    void CursorPos(int* x, int* y) override { *x = cursorX, *y = cursorY; }

    std::vector<WindowRequest> requests;
    bool refuseFullscreen = false;
    bool refuseAll = false;
    bool keepOpen = false;  // false: Run returns once the game has started
    int width = 0, height = 0;
    int pixelRatio = 1;
    int cursorX = 0, cursorY = 0;
};

// Keeps each mouse event the host hands the game, in order, with the coordinates as delivered.
class MouseLog : public QvGameDelegate {
public:
    void MouseEvent(int kind, int button, float x, float y) override { events.push_back({kind, button, x, y}); }
    struct Event {
        int kind, button;
        float x, y;
    };
    std::vector<Event> events;
};

// A GLFW host on the scripted window system, on a 1920 x 1080 desktop.
class DesktopHost : public QvGlfwGame {
public:
    QvGlfwVideoMode GetGlfwDesktopMode() override { return {1920, 1080, 8, 8, 8}; }
};

class WindowTest : public ::testing::Test {
protected:
    // Both static host pointers name this fixture's host before qvInit and the module set-up run;
    // TearDown clears them because the host is destroyed with the fixture.
    void SetUp() override {
        QvGame::_game = &host;
        QvGlfwGame::_glfwGame = &host;
        qvInit();
        InitFrameworkModules();
        host.SetLoopPlatform(&windows);
        host.SetDelegate(&delegate);
    }
    void TearDown() override {
        QvGlfwGame::_glfwGame = nullptr;
        QvGame::_game = nullptr;
    }
    // A 640 x 480 window, and a full-screen one at the scripted desktop's 1920 x 1080.
    void OpenWindowed() { host.SetGlfwWindow(640, 480, 8, 8, 8, 0, 0, 0, false); }
    void OpenFullscreen() { host.SetDeviceWindow(1920, 1080, 1); }

    ScriptedWindowSystem windows;
    MouseLog delegate;
    DesktopHost host;
};

// Puts a program name in front as argv[0] and ends argv with a null pointer; the pointers are into
// words, which lasts until ParseCommandLine has returned.
CommandLine Parsed(std::vector<std::string> words) {
    words.insert(words.begin(), "zentrove");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(words.size()), argv.data());
}

TEST_F(WindowTest, FirstWindowIsWhatTheCommandLineAsked) {
    struct Case {
        std::vector<std::string> words;
        int width, height;
        bool fullscreen;
    };
    const Case cases[] = {
        {{}, 640, 480, false},
        {{"--windowed"}, 640, 480, false},
        {{"--fullscreen"}, 1920, 1080, true},  // at the desktop's size
    };
    // Each case reuses the fixture's host; exactly one request per run shows that no fallback
    // window was opened.
    for (const Case& c : cases) {
        windows.requests.clear();
        host.SetCommandLine(Parsed(c.words));
        host.Run();
        ASSERT_EQ(windows.requests.size(), 1u);
        EXPECT_EQ(windows.requests[0].width, c.width);
        EXPECT_EQ(windows.requests[0].height, c.height);
        EXPECT_EQ(windows.requests[0].fullscreen, c.fullscreen);
        EXPECT_EQ(host.IsWindowFullscreen(), c.fullscreen);
    }
}

TEST_F(WindowTest, RefusedFullScreenFallsBackToTheUsualWindowAndSaysSo) {
    windows.refuseFullscreen = true;
    // The context count before the attempt; the refused full-screen request must not add one, only
    // the window that replaces it.
    int contexts = glfwGraphicsSeq;
    testing::internal::CaptureStdout();
    OpenFullscreen();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Cannot open a 1920 x 1080 full-screen window: GLX: scripted refusal; opening a 640 x 480 window "
              "instead\n");
    ASSERT_EQ(windows.requests.size(), 2u);
    EXPECT_FALSE(windows.requests[1].fullscreen);
    EXPECT_EQ(host.GetDeviceWidth(), 640);
    EXPECT_EQ(host.GetDeviceHeight(), 480);
    EXPECT_FALSE(host.IsWindowFullscreen());
    EXPECT_EQ(glfwGraphicsSeq, contexts + 1);  // one new context, the window's
}

// The stop's lines go to standard output; the death test reads standard error.
void OutputToStandardError() { dup2(STDERR_FILENO, STDOUT_FILENO); }

TEST_F(WindowTest, WindowThatCannotOpenStopsWithTheReasonAndStatusMinusOne) {
    // The threadsafe style runs the statement in a fresh child process, so the redirection of
    // standard output inside it changes only that child; 255 is status -1 as an 8-bit exit code.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    windows.refuseAll = true;
    // The expected text is a regular expression matched against part of standard error, so the
    // tail of a line is enough.
    EXPECT_EXIT((OutputToStandardError(), OpenWindowed()), ::testing::ExitedWithCode(255),
                "Tarvik Runtime Error : Cannot open a 640 x 480 window: GLX: scripted refusal\n");
    // Full screen refused, and then the window too: the window's failure is the one told.
    EXPECT_EXIT((OutputToStandardError(), OpenFullscreen()), ::testing::ExitedWithCode(255),
                "; opening a 640 x 480 window instead\n"
                "Tarvik Runtime Error : Cannot open a 640 x 480 window: GLX: scripted refusal\n");
}

// A desktop scaled by 2: the 640 x 480 window has 1280 x 960 pixels.
class ScaledDesktopTest : public WindowTest {
protected:
    // The ratio is set before the game starts and the window opens, so the device size is read
    // from the doubled framebuffer.
    void SetUp() override {
        WindowTest::SetUp();
        windows.pixelRatio = 2;
        host.StartGame();
        OpenWindowed();
    }
};

// The device is 1280 x 960, the framebuffer's size, so the viewport and the projection cover all
// of it; the scissor at y 50 with height 100 becomes 960 - 50 - 100 = 810 from the bottom.
TEST_F(ScaledDesktopTest, OpenGlDrawsOnEveryPixelOfTheFramebuffer) {
    EXPECT_EQ(host.GetDeviceWidth(), 1280);
    EXPECT_EQ(host.GetDeviceHeight(), 960);
    GlRecorder recorder;
    // The GL calls go into the recorder until UseRecorder(nullptr) below.
    glapi::UseRecorder(&recorder);
    glfwGraphicsSeq = 1;
    {
        gxtkGraphics device;
        graphics::SetGraphicsDevice(&device);
        app::ValidateDeviceWindow();
        device.BeginRender();
        graphics::BeginRender();
        graphics::SetScissor(100, 50, 200, 100);
        graphics::EndRender();
        device.EndRender();
        graphics::InitModule();
    }
    glapi::UseRecorder(nullptr);
    std::vector<GlCall> viewports = recorder.Of(GlFn::Viewport);
    ASSERT_EQ(viewports.size(), 1u);
    EXPECT_EQ(std::vector<double>(viewports[0].args, viewports[0].args + 4), (std::vector<double>{0, 0, 1280, 960}));
    std::vector<GlCall> ortho = recorder.Of(GlFn::Ortho);
    ASSERT_EQ(ortho.size(), 1u);
    EXPECT_EQ(std::vector<double>(ortho[0].args, ortho[0].args + 4), (std::vector<double>{0, 1280, 960, 0}));
    // Scissor rectangles count from the bottom of the framebuffer, not of the window.
    std::vector<GlCall> scissors = recorder.Of(GlFn::Scissor);
    ASSERT_EQ(scissors.size(), 1u);
    EXPECT_EQ(std::vector<double>(scissors[0].args, scissors[0].args + 4),
              (std::vector<double>{100, 960 - 50 - 100, 200, 100}));
}

// OnMousePos (100, 50) doubles to (200, 100); the button event takes its place from CursorPos
// instead, so (639, 479) becomes (1278, 958).
TEST_F(ScaledDesktopTest, PointerLandsWhereItIsDrawn) {
    QvGlfwGame::OnMousePos(100, 50);
    windows.cursorX = 639, windows.cursorY = 479;
    QvGlfwGame::OnMouseButton(0, 1);
    ASSERT_EQ(delegate.events.size(), 2u);
    EXPECT_EQ(delegate.events[0].x, 200);
    EXPECT_EQ(delegate.events[0].y, 100);
    EXPECT_EQ(delegate.events[1].x, 1278);
    EXPECT_EQ(delegate.events[1].y, 958);
}

}  // namespace
