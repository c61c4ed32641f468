// The game's screens drawn by the real OpenGL (Mesa's llvmpipe under Xvfb)
// and compared pixel for pixel with reference pictures: the loading screen,
// the title, a game, the options overlay and the pause menu, at 640 x 480,
// 1280 x 720 and 1920 x 1080 (the three picture resolutions). Any change to
// how pictures are decoded, kept or uploaded must leave these pixels alone.
//
//   build/tests/test_screens                          # needs an X display
//   ZT_SCREENS_UPDATE=1 build/tests/test_screens      # writes the references anew
//
// The game runs on the fake host's scripted clock, ticks and frames in turn as
// the real loop runs them, so every run draws the same frames. A screen that
// differs is saved as <build>/screens-actual/<name>.png beside the reference
// (tests/screens/reference/<name>.png) for a look.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/gxtk_graphics.h"
#include "graphics/graphics.h"
#include "graphics/opengl/real_gl.h"
#include "host/app.h"
#include "shell/myapp.h"
#include "tests/graphics/graphics_fixtures.h"
#include "tests/support/fake_host.h"

namespace {

constexpr int kLeft = 37, kRight = 39, kDown = 40, kZ = 90, kSpace = 32, kEscape = 27;

struct WindowSize {
    int width, height;
};

std::string SizeName(const WindowSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}
void PrintTo(const WindowSize& size, std::ostream* out) { *out << SizeName(size); }

// RGB rows top to bottom, as a PNG holds them.
struct Screen {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

Screen ReadPng(const std::string& path) {
    Screen screen;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &screen.width, &screen.height, &channels, 3);
    if (!pixels) return Screen();
    screen.rgb.assign(pixels, pixels + static_cast<size_t>(screen.width) * screen.height * 3);
    stbi_image_free(pixels);
    return screen;
}

void WritePng(const std::string& path, const Screen& screen) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    stbi_write_png_compression_level = 9;
    stbi_write_png(path.c_str(), screen.width, screen.height, 3, screen.rgb.data(), screen.width * 3);
}

std::string ReferencePath(const std::string& name) {
    return std::string(ZT_SOURCE_DIR) + "/tests/screens/reference/" + name + ".png";
}

// The game on the fake host's clock, drawing into a real window of one size.
class Screens : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        const char* display = getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        ASSERT_TRUE(window.available) << "no OpenGL window on " << display;
        host.SetWindowSize(GetParam().width, GetParam().height);
        host.clockMs = 1000;
        glapi::UseRealGL();
        // As the real host starts it: told the window's size first, the game
        // decodes the loading screen's pictures ahead.
        game = host.MakeApp<MyApp>();
        host.PrepareGame(GetParam().width, GetParam().height);
        host.StartGame();
    }
    void TearDown() override { delete game; }

    // One pass of the real loop at 60 Hz: a tick, then a frame.
    void Step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            host.clockMs += (tickCount % 3 == 2) ? 18 : 16;
            tickCount += 1;
            host.Tick();
            host.Frame();
        }
    }
    // A key held for about 0.15 s, as a player presses it.
    void Tap(int key) {
        host.PressKey(key);
        Step(9);
        host.ReleaseKey(key);
        Step(9);
    }
    void FinishLoading() {
        for (int i = 0; i < 100 && game->loadStage > 0; ++i) Step();
    }

    // The back buffer of the frame just drawn.
    Screen Grab() {
        const int width = GetParam().width, height = GetParam().height;
        std::vector<int> argb(static_cast<size_t>(width) * height);
        graphics::device->ReadPixels(argb, 0, 0, width, height, 0, width);
        Screen screen{width, height, {}};
        screen.rgb.reserve(argb.size() * 3);
        for (int pixel : argb) {
            const uint32_t p = static_cast<uint32_t>(pixel);
            screen.rgb.insert(screen.rgb.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                                 static_cast<uint8_t>(p)});
        }
        return screen;
    }

    // The frame just drawn against the reference `what`-WxH.png.
    void ExpectScreen(const std::string& what) {
        const std::string name = what + "-" + SizeName(GetParam());
        const Screen actual = Grab();
        if (getenv("ZT_SCREENS_UPDATE")) {
            WritePng(ReferencePath(name), actual);
            return;
        }
        const Screen expected = ReadPng(ReferencePath(name));
        ASSERT_EQ(expected.width, actual.width) << name << ": no reference picture, or one of another size";
        ASSERT_EQ(expected.height, actual.height) << name;
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < actual.rgb.size(); i += 3) {
            if (actual.rgb[i] == expected.rgb[i] && actual.rgb[i + 1] == expected.rgb[i + 1] &&
                actual.rgb[i + 2] == expected.rgb[i + 2])
                continue;
            if (differing++ == 0) first = i / 3;
        }
        if (differing == 0) return;
        const std::string saved = std::string(ZT_BINARY_DIR) + "/screens-actual/" + name + ".png";
        WritePng(saved, actual);
        ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at (" << first % actual.width
                      << ", " << first / actual.width << "); this run's picture is " << saved;
    }

    RealWindow window{GetParam().width, GetParam().height};
    FakeHost host;
    MyApp* game = nullptr;
    int tickCount = 0;
};

TEST_P(Screens, LoadingTitleOptionsGameAndPauseLookAsBefore) {
    Step(6);  // the first frame restarts loading at the window's size; the logo is up, the spinner turns
    ExpectScreen("loading");

    FinishLoading();
    Step(100);  // the title slides in
    ExpectScreen("title");

    Tap(kLeft);  // the options cog
    Tap(kZ);     // opens the overlay
    Step(60);
    ExpectScreen("options");
    Tap(kEscape);  // closes it again
    Step(40);

    Tap(kRight);  // back to the wheel
    Tap(kDown);   // Hard
    Tap(kSpace);  // starts the game
    Step(300);  // the opening, then play with the enemies on the rim
    ExpectScreen("game");

    Tap(kEscape);
    Step(30);
    ExpectScreen("pause");
}

// A new window (as after a switch to full screen and back) has a new OpenGL
// context: every picture must come back exactly as it was.
TEST_P(Screens, PicturesAreBackAfterTheWindowIsReopened) {
    FinishLoading();
    Step(100);
    window.Reopen();
    ASSERT_TRUE(window.available);
    host.Frame();  // the same display list again, on the new context
    ExpectScreen("title");
}

INSTANTIATE_TEST_SUITE_P(AtEachPictureResolution, Screens,
                         ::testing::Values(WindowSize{640, 480}, WindowSize{1280, 720}, WindowSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<WindowSize>& size) { return SizeName(size.param); });

}  // namespace
