// Image banks and the loading screen: the stages, the resolution the window
// size picks, reloading after a resize, the logo sound, and the data files
// themselves as the game's own loaders read them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "graphics/decode_ahead.h"
#include "graphics/image.h"
#include "formats/image_decode.h"
#include "host/qvstring.h"
#include "shell/globals.h"
#include "tests/shell/audio_log.h"
#include "tests/shell/shell_test.h"
#include "tests/support/fake_host.h"

namespace {

// The picture banks as the game lays them out: cell in virtual pixels, frames,
// the loader stage that fills the bank, and whether nothing draws it (then it
// is loaded on demand: its pixels are not decoded while nothing draws it).
struct Bank {
    // bank is the slot in game->images and, multiplied by three, the start of its width, height
    // and frame count in game->imageSizes. stage is the tick from which the tests expect the bank
    // to be filled.
    int bank;
    const char* name;
    int cellW, cellH, frames, stage;
    // A spare bank is loaded, but its surface keeps only the file's bytes; pixels stays null until
    // something draws it.
    bool spare = false;
};

// The font (90) and the logo (93) are listed with stages, but Reload fills them before the first
// tick, so the per-tick check skips them.
constexpr Bank kBanks[] = {
    {1, "gfx", 36, 36, 49, 9},
    {80, "BadgesA", 64, 64, 64, 7, true},
    {85, "common/circle", 256, 256, 4, 8},
    {86, "common/light", 32, 32, 4, 8, true},
    {90, "fonts/shadow_editundo", 16, 16, 128, 5},
    {93, "common/ObloLogo", 256, 256, 1, 4},
    {94, "common/dpad", 32, 32, 16, 3, true},
    {95, "common/Buttons", 64, 64, 16, 2},
    {96, "parts", 8, 8, 256, 7},
    {97, "common/icons", 32, 32, 16, 1},
    {98, "logo", 256, 128, 1, 6},
    {99, "menu", 256, 256, 4, 6, true},
};
// Bank 81 is reserved rather than read from a file, so it exists from the start and even when the
// data folder is empty.
constexpr int kFontBank = 90, kLogoBank = 93, kBlankBank = 81;

// The sound effects and the stage that loads each first.
struct Effect {
    // id indexes game->sounds; stage is the first tick after which the effect is expected to be
    // loaded.
    int id, stage;
};
constexpr Effect kEffects[] = {{96, 1}, {1, 2}, {98, 3}, {99, 5}, {95, 6}, {2, 11},
                               {3, 12}, {4, 13}, {5, 14}, {6, 15}, {7, 16}};

// loadStage starts at 1 and goes up by one each tick, so tick 16 leaves 17 and tick 17 leaves 0,
// which means idle.
constexpr int kFullLoadTicks = 17;

class LoaderTest : public ::testing::Test {
protected:
    // Creates the game in a window of this size; its audio device is then the log.
    void Start(int width, int height) {
        host.SetWindowSize(width, height);
        game = host.CreateApp<MyApp>();
        // The log is made after the game, so the game's later audio calls go to it.
        audio = std::make_unique<AudioLog>();
    }
    // Ticks until loadStage is 0 and returns how many ticks that took. The cap of 100 makes a
    // loader that never finishes fail a count check instead of hanging the test.
    int TicksToFinish() {
        int ticks = 0;
        while (game->loadStage > 0 && ticks < 100) host.Tick(), ++ticks;
        return ticks;
    }
    // Frame width of a bank as loaded (its surface is cut into these).
    int FrameWidth(int bank) const { return game->images[bank] ? game->images[bank]->width : 0; }
    // Counts play calls for effect 96, whose file path ends in sfx/096.wav. Effect 96 is loaded at
    // stage 1, and the logo stage plays it.
    int LogoSoundsPlayed() const {
        int played = 0;
        constexpr std::u16string_view kLogoSound = u"sfx/096.wav";
        for (const AudioCall& call : audio->Of("play")) {
            if (call.path.ends_with(kLogoSound)) played += 1;
        }
        return played;
    }

    FakeHost host;
    MyApp* game = nullptr;
    std::unique_ptr<AudioLog> audio;
};

// Each tick is checked on its own, so a stage that runs early or late shows up on the exact tick
// where it happens.
TEST_F(LoaderTest, SeventeenTicksFromReloadToIdleOneStageATick) {
    Start(640, 480);
    ASSERT_EQ(game->loadStage, 1);
    // Reload itself loads what the loading screen draws.
    EXPECT_TRUE(game->images[kFontBank]);
    EXPECT_TRUE(game->images[kLogoBank]);
    EXPECT_EQ(game->currentFont, kFontBank);
    for (int tick = 1; tick <= kFullLoadTicks; ++tick) {
        // mode is set again before every tick, because the check below must see that the tick
        // itself left the screen unchanged.
        game->mode = 11;  // a screen that would start a game must not run meanwhile
        host.Tick();
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        // Tick 1 leaves stage 2 and tick 16 leaves stage 17. Only tick 17 drops to 0.
        EXPECT_EQ(game->loadStage, tick < kFullLoadTicks ? tick + 1 : 0);
        EXPECT_EQ(game->mode, 11);
        EXPECT_GT(game->drawLength, 0) << "the loading screen";
        for (const Bank& b : kBanks) {
            if (b.bank == kFontBank || b.bank == kLogoBank) continue;
            // For example, icons (stage 1) must exist from tick 1, while gfx (stage 9) must still
            // be empty on ticks 1 to 8.
            EXPECT_EQ(game->images[b.bank] != nullptr, b.stage <= tick) << b.name;
        }
        EXPECT_TRUE(game->images[kBlankBank]);
        // Effect 7 has stage 16, so it must be missing through tick 15 and present on the last two
        // ticks.
        for (const Effect& e : kEffects) EXPECT_EQ(game->sounds[e.id] != nullptr, e.stage <= tick) << e.id;
    }
}

// Window sides either side of the thresholds, and the resolution they load.
struct SizeCase {
    int width, height, hdFactor;
};

class ResolutionTest : public LoaderTest, public ::testing::WithParamInterface<SizeCase> {};

// hdFactor is the multiplier on virtual pixels for the picture files loaded. hdScale is its
// inverse, used when drawing.
TEST_P(ResolutionTest, TheWindowPicksThePictureResolution) {
    const SizeCase c = GetParam();
    Start(c.width, c.height);
    EXPECT_EQ(game->hdFactor, c.hdFactor);
    // For example, factor 4 gives 0.25 and factor 1 gives 1.
    EXPECT_FLOAT_EQ(game->hdScale, 1.0f / static_cast<float>(c.hdFactor));
    // Reload's banks, and the loader's first stage, in that resolution.
    EXPECT_EQ(FrameWidth(kLogoBank), 256 * c.hdFactor);
    // Recorded sizes are in loaded pixels. At factor 2, the logo's 256-pixel cell is recorded as
    // 512.
    EXPECT_EQ(game->imageSizes[3 * kLogoBank], 256 * c.hdFactor);
    EXPECT_EQ(FrameWidth(kFontBank), 16 * c.hdFactor);
    // For the font bank, imageSizes holds the advance given to LoadFont, not the cell width.
    EXPECT_EQ(game->imageSizes[3 * kFontBank], 7) << "the font's advance stays in virtual pixels";
    // One tick runs stage 1, which loads bank 97, the icons.
    host.Tick();
    EXPECT_EQ(FrameWidth(97), 32 * c.hdFactor);
    // Index 3 * 97 + 1 is the icons' recorded height.
    EXPECT_EQ(game->imageSizes[3 * 97 + 1], 32 * c.hdFactor);
}

// Told the first window's size before it opens, the game starts decoding the
// logo and the font Reload will load at that size; Reload takes them.
TEST_P(ResolutionTest, PreparingDecodesReloadsPicturesAheadInTheResolutionItLoads) {
    const SizeCase c = GetParam();
    host.SetWindowSize(c.width, c.height);
    game = host.MakeApp<MyApp>();
    host.PrepareGame(c.width, c.height);
    // Factor 4 reads the -hd2 files, 2 the -hd files, and 1 the plain files.
    const String suffix = c.hdFactor == 4 ? u"-hd2.png" : c.hdFactor == 2 ? u"-hd.png" : u".png";
    EXPECT_EQ(graphics::PathsDecodingAhead(),
              (std::vector<String>{u"tarvik://data/common/ObloLogo" + suffix,
                                   u"tarvik://data/fonts/shadow_editundo" + suffix}));
    host.StartGame();
    EXPECT_TRUE(graphics::PathsDecodingAhead().empty()) << "Reload took both";
    EXPECT_EQ(FrameWidth(kLogoBank), 256 * c.hdFactor);
    EXPECT_EQ(FrameWidth(kFontBank), 16 * c.hdFactor);
}

TEST_F(LoaderTest, PicturesDecodedAheadForAnotherSizeAreDroppedWhenTheGameStarts) {
    host.SetWindowSize(640, 480);
    game = host.MakeApp<MyApp>();
    // 1920 by 1080 selects factor 4, but the 640 by 480 window selects factor 2, so the pictures
    // decoded ahead do not match.
    host.PrepareGame(1920, 1080);  // the desktop's size, say, and full screen was then refused
    EXPECT_EQ(graphics::PathsDecodingAhead().size(), 2u);
    host.StartGame();
    EXPECT_TRUE(graphics::PathsDecodingAhead().empty());
    // 256 * 2 shows the logo was loaded again at factor 2, not taken from the factor-4 decode.
    EXPECT_EQ(FrameWidth(kLogoBank), 256 * 2) << "the window's own resolution";
}

// The cases put the thresholds between 630 and 631 and between 1230 and 1231. The swapped pairs
// show that a tall window selects the same factor as a wide one.
INSTANTIATE_TEST_SUITE_P(Thresholds, ResolutionTest,
                         ::testing::Values(SizeCase{630, 480, 1}, SizeCase{631, 480, 2}, SizeCase{480, 631, 2},
                                           SizeCase{640, 480, 2}, SizeCase{1230, 720, 2},
                                           SizeCase{1231, 720, 4}, SizeCase{720, 1231, 4},
                                           SizeCase{1920, 1080, 4}));

// 1280 by 1024 selects factor 4, so each bank's frame width after reloading is four times its
// cell.
TEST_F(LoaderTest, AResizeLoadsEverythingAgainInTheNewResolution) {
    Start(640, 480);
    TicksToFinish();
    // 72 is gfx's 36-pixel cell at factor 2.
    ASSERT_EQ(FrameWidth(1), 72);
    host.SetWindowSize(1280, 1024);
    // Frame notices the new window size and starts the loader again at stage 1.
    host.Frame();
    ASSERT_EQ(game->loadStage, 1);
    EXPECT_EQ(FrameWidth(1), 72) << "a bank keeps its picture until its stage replaces it";
    // A full reload takes the same 17 ticks as the first load.
    EXPECT_EQ(TicksToFinish(), kFullLoadTicks);
    EXPECT_FLOAT_EQ(game->hdScale, 0.25f);
    for (const Bank& b : kBanks) EXPECT_EQ(FrameWidth(b.bank), 4 * b.cellW) << b.name;
}

// Five ticks from stage 1 leave stage 6, partway through loading.
TEST_F(LoaderTest, AResizeDuringLoadingStartsItOver) {
    Start(640, 480);
    for (int i = 0; i < 5; ++i) host.Tick();
    ASSERT_EQ(game->loadStage, 6);
    // 500 by 400 is below the first threshold, so the restarted load is at factor 1 and gfx frames
    // are 36 wide.
    host.SetWindowSize(500, 400);
    host.Frame();
    EXPECT_EQ(game->loadStage, 1);
    EXPECT_EQ(TicksToFinish(), kFullLoadTicks);
    EXPECT_EQ(FrameWidth(1), 36);
}

// The logo stage plays effect 96 on the first load only; logoSoundPlayed stops a reload from
// playing it again.
TEST_F(LoaderTest, TheLogoSoundPlaysOncePerRun) {
    Start(640, 480);
    for (int i = 0; i < 3; ++i) host.Tick();
    EXPECT_EQ(LogoSoundsPlayed(), 0);
    host.Tick();  // stage 4, the logo
    ASSERT_EQ(LogoSoundsPlayed(), 1);
    // The effect channels start at slot 0 and advance before each play, so the first effect of the
    // run lands on channel 1.
    EXPECT_EQ(audio->Of("play")[0].channel, 1) << "the first effect of the run";
    EXPECT_EQ(game->logoSoundPlayed, 1);
    TicksToFinish();
    host.SetWindowSize(1280, 720);
    host.Frame();
    EXPECT_EQ(TicksToFinish(), kFullLoadTicks);
    EXPECT_EQ(LogoSoundsPlayed(), 1) << "not again after a reload";
}

// Every picture the banks name, in every resolution, goes through the game's
// own picture loading and is exactly the grid of cells its frames need.
class DataFilesTest : public LoaderTest, public ::testing::WithParamInterface<SizeCase> {};

// After a full load, each bank's sheet is checked against its table entry at the factor under
// test.
TEST_P(DataFilesTest, EveryBankLoadsAndIsExactlyItsCellLayout) {
    const SizeCase c = GetParam();
    Start(c.width, c.height);
    TicksToFinish();
    ASSERT_EQ(game->hdFactor, c.hdFactor);
    for (const Bank& b : kBanks) {
        SCOPED_TRACE(b.name);
        const std::shared_ptr<Image>& image = game->images[b.bank];
        ASSERT_TRUE(image);
        // Cells are given in virtual pixels; the loaded files are hdFactor times larger on each
        // side.
        int cellW = b.cellW * c.hdFactor, cellH = b.cellH * c.hdFactor;
        EXPECT_EQ(image->width, cellW);
        EXPECT_EQ(image->height, cellH);
        EXPECT_EQ(static_cast<int>(image->frames.size()), b.frames);
        EXPECT_FLOAT_EQ(image->handleX, cellW / 2.0f) << "centred handles";
        int sheetW = image->surface->Width(), sheetH = image->surface->Height();
        // The sheet must divide evenly into cells. Otherwise the frames would straddle cell edges.
        ASSERT_EQ(sheetW % cellW, 0) << sheetW;
        ASSERT_EQ(sheetH % cellH, 0) << sheetH;
        int columns = sheetW / cellW, rows = sheetH / cellH;
        // These two checks bound the row count. For example, 49 frames in 7 columns need 7 rows: 7
        // * 7 is at least 49, and (7 - 1) * 7 = 42 is below 49. An eighth row would give 7 * 7 =
        // 49, which fails the second check.
        EXPECT_GE(columns * rows, b.frames) << "room for every frame";
        EXPECT_LT((rows - 1) * columns, b.frames) << "no spare row";
        // No window here, so no texture has taken any picture's pixels yet.
        gxtkSurface& surface = *image->surface;
        // Drawn banks have decoded pixels; spare banks keep only their file bytes.
        EXPECT_EQ(surface.pixels == nullptr, b.spare) << "only the drawn banks are decoded";
        if (b.spare) {
            int w = 0, h = 0, depth = 0;
            // The kept bytes are decoded here to prove the file is a picture of the sheet's full
            // size.
            const std::vector<unsigned char> bytes = surface.file.Bytes();
            unsigned char* pixels = DecodeImageBytes(bytes.data(), bytes.size(), &w, &h, &depth);
            EXPECT_TRUE(pixels) << "the file decodes when something draws it";
            free(pixels);
            EXPECT_EQ(w, sheetW);
            EXPECT_EQ(h, sheetH);
        }
        // The font's entries hold LoadFont's metrics, so they are checked separately after the
        // loop.
        if (b.bank != kFontBank) {
            EXPECT_EQ(game->imageSizes[3 * b.bank], cellW);
            EXPECT_EQ(game->imageSizes[3 * b.bank + 1], cellH);
            EXPECT_EQ(game->imageSizes[3 * b.bank + 2], b.frames);
        }
    }
    // 7 and 10 are the font's advance and line height in virtual pixels; 128 is its glyph count.
    EXPECT_EQ(game->imageSizes[3 * kFontBank], 7);
    EXPECT_EQ(game->imageSizes[3 * kFontBank + 1], 10);
    EXPECT_EQ(game->imageSizes[3 * kFontBank + 2], 128);
    for (const Effect& e : kEffects) EXPECT_TRUE(game->sounds[e.id]) << e.id;
}

INSTANTIATE_TEST_SUITE_P(AllResolutions, DataFilesTest,
                         ::testing::Values(SizeCase{600, 400, 1}, SizeCase{640, 480, 2}, SizeCase{1280, 1024, 4}));

// Each file is read through the host's own audio decoder, the same way the game loads it.
TEST_F(LoaderTest, EffectsAreSixteenBitWaveAndTunesAreLongEnough) {
    Start(640, 480);
    struct SoundFile {
        const char* file;
        int channels;
        double minSeconds;
        int bytesPerSample;
    } sounds[] = {
        {"001.wav", 1, 0.05, 2}, {"002.wav", 1, 0.05, 2}, {"003.wav", 1, 0.05, 2}, {"004.wav", 1, 0.05, 2},
        {"005.wav", 1, 0.05, 2}, {"006.wav", 1, 0.05, 2}, {"007.wav", 1, 0.05, 2}, {"095.wav", 1, 0.05, 2},
        {"096.wav", 1, 0.05, 2}, {"098.wav", 1, 0.05, 2}, {"099.wav", 1, 0.05, 2},
        {"fish.ogg", 2, 2.0, 2},  {"clustered.ogg", 2, 60.0, 2},
    };
    for (const SoundFile& s : sounds) {
        int length = 0, channels = 0, bytesPerSample = 0, rate = 0;
        // LoadAudioData returns the decoded samples and fills in the length, channel count, bytes
        // per sample and sample rate.
        unsigned char* pcm = host.LoadAudioData(FromUtf8(std::string("tarvik://data/sfx/") + s.file), &length,
                                                &channels, &bytesPerSample, &rate);
        ASSERT_NE(pcm, nullptr) << s.file;
        free(pcm);
        EXPECT_EQ(channels, s.channels) << s.file;
        EXPECT_EQ(bytesPerSample, s.bytesPerSample) << s.file;
        EXPECT_EQ(rate, 44100) << s.file;
        // length is compared with seconds times rate. At 44100 Hz, an effect needs at least 2205
        // samples and clustered.ogg at least 2,646,000.
        EXPECT_GE(length, static_cast<int>(s.minSeconds * rate)) << s.file;
    }
}

// The data folder is pointed at an empty directory, so every file read fails.
TEST_F(LoaderTest, MissingFilesLeaveTheirBanksEmptyAndLoadingGoesOn) {
    // mkdtemp replaces the X characters to make a new, empty directory.
    char folder[] = "/tmp/zt-nodata-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    host.dataFolder = folder;
    Start(640, 480);
    EXPECT_EQ(TicksToFinish(), kFullLoadTicks);
    for (const Bank& b : kBanks) EXPECT_FALSE(game->images[b.bank]) << b.name;
    // At factor 2, the icons' 32-pixel cell is recorded as 64 even though no picture was loaded.
    EXPECT_EQ(game->imageSizes[3 * 97], 64) << "the sizes are recorded all the same";
    EXPECT_TRUE(game->images[kBlankBank]) << "made, not read";
    for (const Effect& e : kEffects) EXPECT_FALSE(game->sounds[e.id]) << e.id;
    // Effect 96 never loaded, so the logo stage plays nothing.
    EXPECT_TRUE(audio->Of("play").empty());
    EXPECT_GT(game->drawLength, 0);
    // A frame is drawn here to show that empty banks draw nothing.
    host.Frame();  // empty banks draw nothing
    // The directory is still empty, so rmdir can remove it.
    rmdir(folder);
}

// ReserveImg makes a single-frame image of the given size, with its handle at the centre.
TEST_F(LoaderTest, ReserveImgMakesABlankCentredFrameOrNothing) {
    Start(640, 480);
    game->ReserveImg(kBlankBank, 2048, 2048);
    ASSERT_TRUE(game->images[kBlankBank]);
    EXPECT_EQ(game->images[kBlankBank]->width, 2048);
    EXPECT_EQ(game->images[kBlankBank]->frames.size(), 1u);
    // 1024 is half of the 2048 height.
    EXPECT_FLOAT_EQ(game->images[kBlankBank]->handleY, 1024);
    EXPECT_EQ(game->lastReserved, kBlankBank);

    // 1 << 20 is 1,048,576 pixels wide. No image is made, but the size is still recorded, with one
    // frame, and lastReserved is still updated.
    game->ReserveImg(5, 1 << 20, 16);  // no texture can be that wide
    EXPECT_FALSE(game->images[5]);
    EXPECT_EQ(game->imageSizes[3 * 5], 1 << 20);
    EXPECT_EQ(game->imageSizes[3 * 5 + 2], 1);
    EXPECT_EQ(game->lastReserved, 5);
}

// -1 is below the first bank and 100 is past the last (99), so all three calls do nothing.
TEST_F(LoaderTest, BanksOutsideTheTableAreIgnored) {
    Start(640, 480);
    for (int bank : {-1, 100}) {
        game->LoadImg(bank, u"gfx", 36, 36, 49, 1);
        game->LoadFont(bank, u"fonts/shadow_editundo", 7, 10);
        game->ReserveImg(bank, 16, 16);
    }
    // The font stays at bank 90 and lastReserved stays 0, because none of the calls took effect.
    EXPECT_EQ(game->currentFont, kFontBank);
    EXPECT_EQ(game->lastReserved, 0);
}

// The loading screen: three comet tails of 11 dots around the logo, and the text.
class LoadingScreenTest : public ShellTest {
protected:
    // Returns the n-th oval command, counting from 0, or null when there are fewer. The
    // post-increment on seen moves past each earlier oval.
    const float* OvalNumber(int n) const {
        for (int k = 0, seen = 0; k < Commands(); ++k) {
            if (Command(k)[0] == MyApp::kCodeOval && seen++ == n) return Command(k);
        }
        return nullptr;
    }
};

TEST_F(LoadingScreenTest, DrawsTheSpinnerTheLogoAndTheText) {
    struct Case {
        float screenW, screenH;
    } cases[] = {{640, 480}, {540, 720}};
    struct Ring {
        float red, offset, factor, radius;
    } rings[] = {{0, 0, 0.45f, 16}, {255, 120, 0.4f, 12}, {255, 240, 0.35f, 8}};
    for (const Case& c : cases) {
        jscrw = c.screenW;
        jscrh = c.screenH;
        int spinBefore = game->spinAngle;
        game->WaitStart(1);
        SCOPED_TRACE(testing::Message() << c.screenW << " x " << c.screenH);
        // Each WaitStart call turns the spinner 3 degrees.
        EXPECT_EQ(game->spinAngle, spinBefore + 3);
        EXPECT_FLOAT_EQ(game->backAlpha, 1);
        // The rings are sized from the shorter side, so the portrait case fits too.
        float side = std::fmin(c.screenW, c.screenH);
        for (int r = 0; r < 3; ++r) {
            for (int i : {0, 10}) {  // the faint tail end and the solid head
                const float* dot = OvalNumber(11 * r + i);
                ASSERT_NE(dot, nullptr);
                // Dot i sits 4 * i degrees ahead of the tail, so the head is 40 degrees ahead of
                // it.
                float angle = static_cast<float>(game->spinAngle + 4 * i) + rings[r].offset;
                // x adds the sine and y subtracts the cosine, so angle 0 points straight up on a
                // screen whose y grows downwards. At 640 by 480, ring 0's radius is 480 * 0.45 =
                // 216.
                EXPECT_NEAR(dot[1], c.screenW / 2 + side * rings[r].factor * std::sin(angle * M_PI / 180), 1e-3);
                EXPECT_NEAR(dot[2], c.screenH / 2 - side * rings[r].factor * std::cos(angle * M_PI / 180), 1e-3);
                EXPECT_FLOAT_EQ(dot[4], rings[r].radius);
                // Alpha runs from 0 at the tail to 1 at the head, in steps of 0.1.
                EXPECT_FLOAT_EQ(dot[7], i / 10.0f) << "alpha";
                EXPECT_FLOAT_EQ(dot[10], rings[r].red);
                EXPECT_FLOAT_EQ(dot[11], 125);
            }
        }
        EXPECT_EQ(OvalNumber(33), nullptr) << "33 dots in all";
        int logos = 0, glyphs = 0;
        for (int k = 0; k < Commands(); ++k) {
            const float* command = Command(k);
            // An image command starts with its bank number, so command[0] identifies logo and font
            // draws.
            if (command[0] == kLogoBank) {
                logos += 1;
                EXPECT_FLOAT_EQ(command[1], c.screenW * 0.5f);
                EXPECT_FLOAT_EQ(command[2], c.screenH * 0.48f);
                EXPECT_FLOAT_EQ(command[4], 2) << "drawn at twice its size";
                EXPECT_FLOAT_EQ(command[7], 1);
            }
            if (command[0] == kFontBank) {
                glyphs += 1;
                EXPECT_NEAR(command[2], c.screenH - 32, 10) << "the text sits at the bottom";
            }
        }
        EXPECT_EQ(logos, 1);
        // Each of the ten characters in "Loading..." is drawn as one font glyph.
        EXPECT_EQ(glyphs, 10) << "Loading...";
    }
}

}  // namespace
