// Pictures decoded ahead on another thread (or, where none may start, when
// taken): the device takes exactly what a load would have decoded, a picture
// that failed ahead is loaded as usual, and what nobody took is dropped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "graphics/decode_ahead.h"
#include "formats/image_decode.h"
#include "tests/graphics/graphics_fixtures.h"
#include "tests/support/thread_starts.h"

namespace {

class DecodeAheadTest : public ::testing::Test {
protected:
    // Decoded pictures are held by the module across tests, so whatever a test left untaken is
    // dropped here.
    void TearDown() override { graphics::DropDecodedAhead(); }

    // A 3 x 2 picture of half-transparent orange.
    std::string WriteGlass(const std::string& name) {
        std::vector<uint8_t> glass;
        // Six pixels of RGBA (200, 100, 50, 128), packed row after row.
        for (int i = 0; i < 6; ++i) glass.insert(glass.end(), {200, 100, 50, 128});
        return g.pictures.WritePng(name, 3, 2, 4, glass);
    }

    RecordedGraphics g;
};

// Where no thread may start, the picture is decoded when it is taken.
TEST_F(DecodeAheadTest, GivesTheFilesBytesAndTheSamePixelsAsDecodingThem) {
    WriteGlass("glass.png");
    const std::vector<uint8_t> file = g.pictures.ReadBytes("glass.png");
    int w = 0, h = 0, depth = 0;
    // The reference: the same bytes decoded directly, which the picture taken must match byte for
    // byte.
    unsigned char* expected = DecodeImageBytes(file.data(), file.size(), &w, &h, &depth);
    ASSERT_NE(expected, nullptr);
    // Runs once with a thread and once with thread starts refused; the optional is rebuilt each
    // round, so the refusal lasts only for that round, and its count shows the one start that was
    // refused.
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "thread starts refused" : "on a thread");
        std::optional<ThreadStartsRefused> refusal;
        if (refused) refusal.emplace();
        graphics::DecodeAhead(u"glass.png");
        EXPECT_EQ(graphics::PathsDecodingAhead(), std::vector<String>{u"tarvik://data/glass.png"});
        if (refused) {
            EXPECT_EQ(refusal->Count(), 1);
        }
        graphics::DecodedPicture picture;
        // Taking hands the pixels over to the caller, who frees them with free; a second take of
        // the same path fails.
        ASSERT_TRUE(graphics::TakeDecodedAhead(u"tarvik://data/glass.png", &picture));
        EXPECT_EQ(picture.file.Bytes(), file);
        EXPECT_EQ(std::vector<uint8_t>(picture.pixels, picture.pixels + 3 * 2 * 4), std::vector<uint8_t>(expected, expected + w * h * depth));
        EXPECT_EQ(picture.width, 3);
        EXPECT_EQ(picture.height, 2);
        EXPECT_EQ(picture.depth, 4);
        free(picture.pixels);
        EXPECT_TRUE(graphics::PathsDecodingAhead().empty()) << "taken once";
        EXPECT_FALSE(graphics::TakeDecodedAhead(u"tarvik://data/glass.png", &picture));
    }
    free(expected);
}

TEST_F(DecodeAheadTest, TheDeviceLoadsThePictureDecodedAheadEvenWhenItsFileHasGoneSince) {
    const std::string path = WriteGlass("glass.png");
    graphics::DecodeAhead(u"glass.png");
    // The file is deleted after DecodeAhead has read it, so the surface can only come from the
    // bytes read ahead.
    std::remove(path.c_str());
    auto surface = g.device->LoadSurface(u"tarvik://data/glass.png");
    ASSERT_TRUE(surface) << "from the bytes read ahead";
    EXPECT_EQ(surface->width, 3);
    ASSERT_EQ(g.recorder.Count(GlFn::TexSubImage2D), 1);
    EXPECT_EQ(surface->pixels, nullptr) << "the texture has them, the kept bytes make them again";
    EXPECT_FALSE(surface->file.empty());
    EXPECT_TRUE(graphics::PathsDecodingAhead().empty());
}

TEST_F(DecodeAheadTest, APictureThatFailsAheadIsLoadedAsUsualAndRefused) {
    WriteGlass("good.png");
    std::vector<uint8_t> png = g.pictures.ReadBytes("good.png");
    // The zlib header sits after the signature, the 25-byte header chunk and the data chunk's
    // 8-byte length and type; zeroing its first byte makes the decode fail.
    png[kPngSignature.size() + 25 + 8] = 0;  // the data chunk's zlib header
    g.pictures.WriteBytes("damaged.png", png);
    graphics::DecodeAhead(u"damaged.png");
    // The failure ahead does not stop the normal load, which fails as well, and the entry is gone
    // either way.
    EXPECT_FALSE(g.device->LoadSurface(u"tarvik://data/damaged.png"));
    EXPECT_TRUE(graphics::PathsDecodingAhead().empty());
}

TEST_F(DecodeAheadTest, AMissingFileIsNotDecodedAheadAndWhatNobodyTakesIsDropped) {
    // A file that cannot be read is never queued.
    graphics::DecodeAhead(u"missing.png");
    EXPECT_TRUE(graphics::PathsDecodingAhead().empty());
    WriteGlass("a.png");
    WriteGlass("b.png");
    graphics::DecodeAhead(u"a.png");
    graphics::DecodeAhead(u"b.png");
    EXPECT_EQ(graphics::PathsDecodingAhead().size(), 2u);
    graphics::DropDecodedAhead();  // under LeakSanitizer: their pixels are freed
    EXPECT_TRUE(graphics::PathsDecodingAhead().empty());
}

}  // namespace
