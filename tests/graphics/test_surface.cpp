// Surfaces: decoding and premultiplication, texture creation with the
// power-of-two retry, and textures made again after a context change.
#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "host/graphics_seq.h"
#include "tests/graphics/graphics_fixtures.h"

namespace {

// Fixture whose g holds the recorded graphics device, the picture files and the GL call recorder.
// Tests that need no context set glfwGraphicsSeq to 0, and tests that need a new context set it to
// a new number.
class SurfaceTest : public ::testing::Test {
protected:
    std::unique_ptr<gxtkSurface> Load(const std::string& name) {
        return g.device->LoadSurface(FromUtf8("tarvik://data/" + name));
    }
    // Copies width*height*depth bytes of the pixel copy, so pixels must be non-null; a 3x2 RGBA
    // surface gives 24 bytes.
    std::vector<uint8_t> Bytes(const gxtkSurface& s) {
        return std::vector<uint8_t>(s.pixels, s.pixels + s.width * s.height * s.depth);
    }

    RecordedGraphics g;
};

// One table row: a 1x1 file with this many channels, the bytes stored in it, the bytes expected
// after loading and the GL format expected.
struct PremultiplyCase {
    int channels;
    std::vector<uint8_t> in, out;
    GLenum format;
};

// googletest prints a parameter through this overload in failure messages, so a case is named by
// its channel count rather than by its raw bytes.
void PrintTo(const PremultiplyCase& c, std::ostream* out) { *out << c.channels << " channels"; }

class Premultiply : public SurfaceTest, public ::testing::WithParamInterface<PremultiplyCase> {};

// With alpha, each colour is scaled by alpha/255 and floored: 200*128/255 is 100.39, giving 100,
// then 50 and 25, and the alpha byte is kept. Files without alpha come through unchanged.
TEST_P(Premultiply, DependsOnTheFilesChannels) {
    const PremultiplyCase& c = GetParam();
    g.pictures.WritePng("p.png", 1, 1, c.channels, c.in);
    glfwGraphicsSeq = 0;  // no context: decoded whole, the pixel copy kept for the first texture
    gxtkSurface surface;
    ASSERT_TRUE(g.device->LoadSurface__UNSAFE__(&surface, u"tarvik://data/p.png"));
    EXPECT_EQ(surface.depth, c.channels);
    EXPECT_EQ(surface.format, c.format);
    EXPECT_EQ(Bytes(surface), c.out);
}

// The name generator calls the cases Channels4, Channels2, Channels3 and Channels1.
INSTANTIATE_TEST_SUITE_P(Depths, Premultiply,
                         ::testing::Values(PremultiplyCase{4, {200, 100, 50, 128}, {100, 50, 25, 128}, GL_RGBA},
                                           PremultiplyCase{2, {200, 128}, {100, 128}, GL_LUMINANCE_ALPHA},
                                           PremultiplyCase{3, {200, 100, 50}, {200, 100, 50}, GL_RGB},
                                           PremultiplyCase{1, {77}, {77}, GL_LUMINANCE}),
                         [](const auto& info) { return "Channels" + std::to_string(info.param.channels); });

// Every value and alpha pair, 256*256 = 65536 two-channel pixels, is checked against integer
// division: 255*128/255 gives 128, while 1*254/255 gives 0.
TEST(PremultiplyPixels, EveryColourAndAlphaRoundsDownAsAnIntegerDivision) {
    std::vector<uint8_t> pixels;
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int value = 0; value < 256; ++value) pixels.insert(pixels.end(), {uint8_t(value), uint8_t(alpha)});
    PremultiplyPixels(pixels.data(), 256, 256, 2);
    for (int alpha = 0, i = 0; alpha < 256; ++alpha)
        for (int value = 0; value < 256; ++value, i += 2) ASSERT_EQ(pixels[i], value * alpha / 255) << value << " x " << alpha;
}

// Loading under a context leaves the surface with the file's bytes and no pixel copy. Removing the
// file then shows that a later context is served from those kept bytes.
TEST_F(SurfaceTest, AnUploadedPictureKeepsOnlyItsFileAndDecodesItForTheNextContextAlsoWhenTheFileHasGone) {
    std::vector<uint8_t> glass;
    for (int i = 0; i < 6; ++i) glass.insert(glass.end(), {200, 100, 50, 128});
    const std::string path = g.pictures.WritePng("glass.png", 3, 2, 4, glass);
    auto surface = Load("glass.png");
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->pixels, nullptr) << "the texture has them";
    EXPECT_EQ(surface->file.Bytes(), g.pictures.ReadBytes("glass.png"));
    std::remove(path.c_str());

    // A sequence number other than the one the texture was made under makes Bind build a new
    // texture.
    glfwGraphicsSeq = 2;
    g.recorder.Clear();
    surface->Bind();
    ASSERT_EQ(g.recorder.Count(GlFn::TexSubImage2D), 1) << "decoded again from the kept bytes";
    // args[4] of glTexSubImage2D is the width, which is 3 for this 3x2 picture.
    EXPECT_EQ(g.recorder.Of(GlFn::TexSubImage2D)[0].args[4], 3);
    EXPECT_EQ(surface->pixels, nullptr);

    // Written pixels are the surface's own: it keeps them, and needs the file no more.
    const int white = -1;
    // Going by the other tests, the arguments after the data are x, y, width, height, source
    // offset and pitch, so this writes one pixel at 0,0. -1 is all bits set, which is opaque
    // white, so the first four bytes become 255. The five other pixels keep 200,100,50 at alpha
    // 128, premultiplied to 100,50,25.
    g.device->WritePixels2(surface.get(), std::span<const int>(&white, 1), 0, 0, 1, 1, 0, 1);
    ASSERT_NE(surface->pixels, nullptr);
    // Once the surface owns a pixel copy, the file's bytes are dropped.
    EXPECT_TRUE(surface->file.empty());
    EXPECT_EQ(Bytes(*surface), (std::vector<uint8_t>{255, 255, 255, 255, 100, 50, 25, 128, 100, 50, 25, 128,
                                                     100, 50, 25, 128, 100, 50, 25, 128, 100, 50, 25, 128}));
}

// Loading on demand reads only what the header gives (size and format) and makes no GL call until
// a draw needs the texture.
TEST_F(SurfaceTest, APictureLoadedOnDemandHoldsOnlyItsFileUntilItsFirstDraw) {
    std::vector<uint8_t> glass;
    for (int i = 0; i < 6; ++i) glass.insert(glass.end(), {200, 100, 50, 128});
    g.pictures.WritePng("glass.png", 3, 2, 4, glass);
    auto surface = g.device->LoadSurfaceOnDemand(u"tarvik://data/glass.png");
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->width, 3);
    EXPECT_EQ(surface->height, 2);
    EXPECT_EQ(surface->format, static_cast<GLenum>(GL_RGBA));
    EXPECT_EQ(surface->pixels, nullptr);
    EXPECT_EQ(surface->file.Bytes(), g.pictures.ReadBytes("glass.png"));
    EXPECT_TRUE(g.recorder.calls.empty()) << "no texture yet";

    // The first draw between BeginRender and EndRender decodes the kept file and uploads it as one
    // 3x2 sub-image.
    g.device->BeginRender();
    g.device->DrawSurface(surface.get(), 0, 0);
    g.device->EndRender();
    ASSERT_EQ(g.recorder.Count(GlFn::TexSubImage2D), 1);
    EXPECT_EQ(g.recorder.Of(GlFn::TexSubImage2D)[0].args[4], 3);
    EXPECT_EQ(g.recorder.Of(GlFn::TexSubImage2D)[0].args[5], 2);
    EXPECT_EQ(surface->pixels, nullptr) << "the texture has them";
    ASSERT_EQ(g.Draws().size(), 1u);

    // The pixels the file decodes to, premultiplied, as a loaded picture's.
    const int white = -1;
    // Writing one pixel makes a pixel copy, which exposes what the draw decoded.
    g.device->WritePixels2(surface.get(), std::span<const int>(&white, 1), 0, 0, 1, 1, 0, 1);
    EXPECT_EQ(Bytes(*surface), (std::vector<uint8_t>{255, 255, 255, 255, 100, 50, 25, 128, 100, 50, 25, 128,
                                                     100, 50, 25, 128, 100, 50, 25, 128, 100, 50, 25, 128}));
}

TEST_F(SurfaceTest, APictureLoadedOnDemandWhoseDataIsDamagedDrawsTransparent) {
    g.pictures.WritePng("good.png", 4, 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
    std::vector<uint8_t> png = g.pictures.ReadBytes("good.png");
    // The PNG signature is followed by the 25-byte header chunk (4 bytes of length, 4 of type, 13
    // of data and 4 of CRC), then by the next chunk's 4-byte length and 4-byte type. This index is
    // therefore that chunk's first data byte, the zlib header, which is made invalid here.
    png[kPngSignature.size() + 25 + 8] = 0;  // the data chunk's zlib header
    g.pictures.WriteBytes("damaged.png", png);
    EXPECT_FALSE(Load("damaged.png")) << "decoded at once, it is refused";
    auto surface = g.device->LoadSurfaceOnDemand(u"tarvik://data/damaged.png");
    ASSERT_TRUE(surface) << "its header is sound";

    // Binding decodes, fails and uploads zeros: 4*4*4 = 64 zero bytes, alpha included, so the
    // picture draws transparent.
    surface->Bind();
    EXPECT_EQ(g.recorder.Count(GlFn::TexSubImage2D), 1) << "not the texture's undefined content";
    EXPECT_EQ(Bytes(*surface), std::vector<uint8_t>(4 * 4 * 4, 0));
    EXPECT_TRUE(surface->file.empty()) << "a later context is given the same";
}

TEST_F(SurfaceTest, LoadingMakesTheTextureAtOnceWithNearestFilteringAndThePixels) {
    g.pictures.WritePng("a.png", 3, 2, 4, std::vector<uint8_t>(3 * 2 * 4, 255));
    auto surface = Load("a.png");
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->textureSeq, 1);
    EXPECT_EQ(g.recorder.Count(GlFn::GenTextures), 1);
    // The min and mag filters must be GL_NEAREST, and every other parameter set here must be
    // GL_CLAMP_TO_EDGE.
    for (const GlCall& parameter : g.recorder.Of(GlFn::TexParameteri)) {
        if (parameter.args[1] == GL_TEXTURE_MIN_FILTER || parameter.args[1] == GL_TEXTURE_MAG_FILTER)
            EXPECT_EQ(parameter.args[2], GL_NEAREST);
        else
            EXPECT_EQ(parameter.args[2], GL_CLAMP_TO_EDGE);
    }
    ASSERT_EQ(g.recorder.Count(GlFn::TexImage2D), 1);
    // For glTexImage2D, args[3] and args[4] are the width and height and args[8] is the data
    // pointer. Null data only reserves storage, and the pixels arrive through glTexSubImage2D.
    const GlCall image = g.recorder.Of(GlFn::TexImage2D)[0];
    EXPECT_EQ(image.args[3], 3);
    EXPECT_EQ(image.args[4], 2);
    EXPECT_EQ(image.args[8], 0) << "specified without data";
    const GlCall upload = g.recorder.Of(GlFn::TexSubImage2D)[0];
    EXPECT_EQ(upload.args[4], 3);
    EXPECT_EQ(upload.args[5], 2);
    // The scales turn pixel positions into texture coordinates, so a full-width draw ends at 3 *
    // (1/3) = 1.
    EXPECT_FLOAT_EQ(surface->uScale, 1.0f / 3);
    EXPECT_FLOAT_EQ(surface->vScale, 1.0f / 2);
}

TEST_F(SurfaceTest, LoadingDecodesRowsStraightIntoTheTextureABandAtATime) {
    // Each row is 300*4 = 1200 bytes. The 256 KiB (262144-byte) bound on a band allows at most 218
    // rows, so the 500 rows need at least three bands.
    const int w = 300, h = 500;  // 600 kB of pixels
    g.pictures.WritePng("big.png", w, h, 4, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 7));
    auto surface = Load("big.png");
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->pixels, nullptr);
    EXPECT_EQ(surface->file.Bytes(), g.pictures.ReadBytes("big.png"));
    ASSERT_EQ(g.recorder.Count(GlFn::TexImage2D), 1);
    EXPECT_EQ(g.recorder.Of(GlFn::TexImage2D)[0].args[8], 0) << "specified without data";

    // Bands of whole rows, top to bottom, after the unpack alignment is set.
    int nextRow = 0, bands = 0;
    bool aligned = false;
    for (const GlCall& call : g.recorder.calls) {
        // The unpack alignment of 1 must be set before the first band arrives.
        if (call.fn == GlFn::PixelStorei && call.args[0] == GL_UNPACK_ALIGNMENT && call.args[1] == 1) aligned = true;
        if (call.fn != GlFn::TexSubImage2D) continue;
        EXPECT_TRUE(aligned);
        EXPECT_EQ(call.args[2], 0);
        EXPECT_EQ(call.args[3], nextRow);
        EXPECT_EQ(call.args[4], w);
        EXPECT_LE(call.args[5] * w * 4, 256 * 1024) << "a band's buffer is small";
        nextRow += static_cast<int>(call.args[5]);
        ++bands;
    }
    EXPECT_EQ(nextRow, h);
    EXPECT_GT(bands, 1);
}

// Rows that turn out damaged after the texture was begun: the texture goes,
// and decoding the file whole decides, as for any picture.
TEST_F(SurfaceTest, RowsDamagedMidwayLeaveTheVerdictToTheWholeDecode) {
    const int w = 4, h = 6;
    // Each filtered row is one filter byte followed by w*4 = 16 pixel bytes, 17 bytes in all.
    std::vector<uint8_t> rows = FilteredRows(w, h, 4, std::vector<uint8_t>(w * h * 4, 200), {0});
    // Index 3*17 = 51 is the filter byte of row 3, and PNG filters run only from 0 to 4. The band
    // decoder meets it after the texture was begun.
    rows[3 * (1 + w * 4)] = 5;  // no such filter
    g.pictures.WriteBytes("bad-row.png", PngFile(PngHeaderChunk(w, h), Zlib(rows)));
    EXPECT_FALSE(Load("bad-row.png"));
    // The texture begun for the bands is deleted, and the whole decode refuses the file too, so
    // Load gives null.
    EXPECT_EQ(g.recorder.Count(GlFn::GenTextures), 1);
    EXPECT_EQ(g.recorder.Count(GlFn::DeleteTextures), 1);

    // zlib's stream ends with the file here, which the rows refuse and
    // stb_image takes.
    rows[3 * (1 + w * 4)] = 0;
    // n is 6*17 = 102, the length of the rows.
    const auto n = static_cast<uint16_t>(rows.size());
    // 0x78 0x01 is a zlib header, and the next 0x01 opens a final stored deflate block. Its length
    // n and the ones' complement of n follow, low byte first, then the rows exactly as they are.
    // Nothing comes after the rows, so the stream's Adler-32 checksum is missing.
    g.pictures.WriteBytes("tight.png", PngFile(PngHeaderChunk(w, h), Concat({{0x78, 0x01, 0x01, uint8_t(n), uint8_t(n >> 8),
                                                                                 uint8_t(~n), uint8_t(~n >> 8)}, rows})));
    g.recorder.Clear();
    auto tight = Load("tight.png");
    ASSERT_TRUE(tight);
    EXPECT_EQ(g.recorder.Count(GlFn::GenTextures), 2) << "the rows' texture, then the whole picture's";
    EXPECT_EQ(g.recorder.Count(GlFn::DeleteTextures), 1);
    EXPECT_EQ(tight->textureSeq, 1);
    // The picture made by the whole decode also keeps its file and drops its pixel copy once
    // uploaded.
    EXPECT_EQ(tight->pixels, nullptr);
    EXPECT_FALSE(tight->file.empty());

    // Loaded on demand, the bad filter byte is met only at the first Bind.
    auto onDemand = g.device->LoadSurfaceOnDemand(u"tarvik://data/bad-row.png");
    ASSERT_TRUE(onDemand) << "its header is sound";
    onDemand->Bind();
    EXPECT_EQ(Bytes(*onDemand), std::vector<uint8_t>(w * h * 4, 0)) << "transparent, as any that never decodes";
}

TEST_F(SurfaceTest, ARefusedSizeIsMadeAgainAtPowersOfTwo) {
    // The recorder refuses non-power-of-two sizes, so the first glTexImage2D fails and the second
    // uses the next powers of two: 100 becomes 128 and 60 becomes 64.
    g.recorder.refuseNonPowerOfTwo = true;
    g.pictures.WritePng("odd.png", 100, 60, 4, std::vector<uint8_t>(100 * 60 * 4, 9));
    auto surface = Load("odd.png");
    ASSERT_TRUE(surface);
    std::vector<GlCall> images = g.recorder.Of(GlFn::TexImage2D);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[1].args[3], 128);
    EXPECT_EQ(images[1].args[4], 64);
    // The scales follow the texture's size, not the picture's.
    EXPECT_FLOAT_EQ(surface->uScale, 1.0f / 128);
    EXPECT_FLOAT_EQ(surface->vScale, 1.0f / 64);

    g.device->BeginRender();
    g.recorder.Clear();
    g.device->DrawSurface(surface.get(), 0, 0);
    g.device->EndRender();
    // Vertex 2 is the far corner: 100 * (1/128) across and 60 * (1/64) down.
    auto v = g.recorder.VerticesOf(g.Draws()[0]);
    EXPECT_FLOAT_EQ(v[2].u, 100.0f / 128);
    EXPECT_FLOAT_EQ(v[2].v, 60.0f / 64);
}

// With glfwGraphicsSeq at 0 no window exists yet, so loading makes no GL call and textureSeq stays
// -1.
TEST_F(SurfaceTest, NothingIsBoundBeforeTheFirstWindowAndTheFirstDrawAfterMakesTheTexture) {
    glfwGraphicsSeq = 0;
    g.pictures.WritePng("a.png", 2, 2, 4, std::vector<uint8_t>(16, 200));
    auto surface = Load("a.png");
    ASSERT_TRUE(surface);
    EXPECT_TRUE(g.recorder.calls.empty());
    EXPECT_EQ(surface->textureSeq, -1);

    glfwGraphicsSeq = 1;
    g.device->BeginRender();
    g.recorder.Clear();
    g.device->DrawSurface(surface.get(), 0, 0);
    g.device->EndRender();
    EXPECT_EQ(g.recorder.Count(GlFn::GenTextures), 1);
    EXPECT_EQ(g.recorder.Count(GlFn::TexSubImage2D), 1);
    EXPECT_EQ(surface->textureSeq, 1);
    ASSERT_EQ(g.Draws().size(), 1u);
    // 2 pixels * (1/2) = 1, which holds only if the scales are set before the vertices are built.
    EXPECT_EQ(g.recorder.VerticesOf(g.Draws()[0])[2].u, 1.0f) << "the first draw already knows the texture's size";
}

TEST_F(SurfaceTest, ANewContextGetsNewTexturesFromThePixelCopyAndStaleOnesAreNotDeleted) {
    g.pictures.WritePng("a.png", 2, 2, 4, std::vector<uint8_t>(16, 200));
    auto surface = Load("a.png");
    const GLuint first = surface->texture;
    // When textureSeq equals glfwGraphicsSeq, Bind only binds the texture.
    surface->Bind();
    EXPECT_EQ(g.recorder.Count(GlFn::GenTextures), 1) << "same context: bound, not made";

    glfwGraphicsSeq = 2;
    g.recorder.Clear();
    surface->Bind();
    EXPECT_EQ(g.recorder.Count(GlFn::GenTextures), 1);
    EXPECT_EQ(g.recorder.Count(GlFn::TexSubImage2D), 1);
    EXPECT_NE(surface->texture, first);
    EXPECT_EQ(surface->textureSeq, 2);

    glfwGraphicsSeq = 3;
    g.recorder.Clear();
    // The texture was made under sequence 2 and this is sequence 3, so its name belongs to a
    // context that is gone and no glDeleteTextures is issued.
    surface->Discard();
    EXPECT_EQ(g.recorder.Count(GlFn::DeleteTextures), 0) << "the texture died with its context";
    EXPECT_EQ(surface->pixels, nullptr);
}

TEST_F(SurfaceTest, DiscardDeletesATextureOfTheCurrentContext) {
    auto surface = g.device->CreateSurface(4, 4);
    surface->Bind();
    const GLuint texture = surface->texture;
    g.recorder.Clear();
    // Destroying the surface under the context that made its texture deletes that texture; args[1]
    // of the recorded glDeleteTextures is the texture's name.
    surface.reset();
    ASSERT_EQ(g.recorder.Count(GlFn::DeleteTextures), 1);
    EXPECT_EQ(g.recorder.Of(GlFn::DeleteTextures)[0].args[1], texture);
}

TEST_F(SurfaceTest, CreatedSurfacesAreRgbaWithoutPixelsAndGetTheirTextureAtTheFirstBind) {
    auto surface = g.device->CreateSurface(30, 20);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->depth, 4);
    EXPECT_EQ(surface->format, static_cast<GLenum>(GL_RGBA));
    EXPECT_EQ(surface->pixels, nullptr);
    EXPECT_EQ(g.recorder.Count(GlFn::TexImage2D), 0) << "a surface never used costs no texture";
    surface->Bind();
    EXPECT_EQ(g.recorder.Count(GlFn::TexImage2D), 1);
    // With no pixel copy there is nothing to upload, so storage is only reserved.
    EXPECT_EQ(g.recorder.Count(GlFn::TexSubImage2D), 0);
    EXPECT_EQ(surface->textureSeq, 1);
    // Zero width, negative height and a 100000-pixel width are each refused with null.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{100000, 1}})
        EXPECT_FALSE(g.device->CreateSurface(w, h)) << w << "x" << h;
}

TEST_F(SurfaceTest, PixelsWrittenBeforeTheFirstBindGoUpWithTheTexture) {
    auto surface = g.device->CreateSurface(2, 1);
    // The ints are ARGB. 0x80C86432 is alpha 128 with red 200, green 100 and blue 50, stored
    // premultiplied as RGBA 100,50,25,128. 0xFF0000FF is opaque blue, stored as 0,0,255,255.
    const int argb[2] = {static_cast<int>(0x80C86432u), static_cast<int>(0xFF0000FFu)};
    g.device->WritePixels2(surface.get(), argb, 0, 0, 2, 1, 0, 2);
    // The written pixels stay in the pixel copy until Bind makes the texture and uploads them.
    EXPECT_TRUE(g.recorder.calls.empty()) << "no texture to write to yet";
    surface->Bind();
    EXPECT_EQ(g.recorder.Count(GlFn::TexSubImage2D), 1);
    EXPECT_EQ(Bytes(*surface), (std::vector<uint8_t>{100, 50, 25, 128, 0, 0, 255, 255}));
}

TEST_F(SurfaceTest, WritePixelsPremultipliesIntoThePixelCopyAndUploadsTheRectangle) {
    auto surface = g.device->CreateSurface(4, 3);
    surface->Bind();
    const int argb[4] = {static_cast<int>(0x80C86432u), static_cast<int>(0xFF0000FFu), 0, 0};
    g.recorder.Clear();
    g.device->WritePixels2(surface.get(), argb, 1, 1, 2, 1, 0, 2);
    ASSERT_NE(surface->pixels, nullptr);
    // Byte (1*4 + 1)*4 = 20 is row 1, column 1 of a 4-wide surface at 4 bytes a pixel.
    const uint8_t* p = surface->pixels + (1 * 4 + 1) * 4;
    EXPECT_EQ(std::vector<uint8_t>(p, p + 8), (std::vector<uint8_t>{100, 50, 25, 128, 0, 0, 255, 255}));
    ASSERT_EQ(g.recorder.Count(GlFn::TexSubImage2D), 1) << "one row: one upload";
    // args[2] is the x offset of the rectangle, 1.
    EXPECT_EQ(g.recorder.Of(GlFn::TexSubImage2D)[0].args[2], 1);

    g.recorder.Clear();
    const int rows[8] = {};
    // Rows that span the whole width lie next to each other in the copy, so a 4x2 rectangle goes
    // up in one call. A 2-wide rectangle needs one call per row.
    g.device->WritePixels2(surface.get(), rows, 0, 0, 4, 2, 0, 4);
    EXPECT_EQ(g.recorder.Count(GlFn::TexSubImage2D), 1) << "whole rows are contiguous";
    g.recorder.Clear();
    g.device->WritePixels2(surface.get(), rows, 1, 0, 2, 2, 0, 2);
    EXPECT_EQ(g.recorder.Count(GlFn::TexSubImage2D), 2) << "part rows go one by one";
}

TEST_F(SurfaceTest, WritePixelsOutsideTheSurfaceOrPastTheSourceWritesNothing) {
    auto surface = g.device->CreateSurface(4, 4);
    const int source[4] = {-1, -1, -1, -1};
    g.recorder.Clear();
    // x=3 with width 2 reaches column 4 of a surface whose columns are 0 to 3.
    g.device->WritePixels2(surface.get(), source, 3, 0, 2, 1, 0, 2);   // past the right edge
    g.device->WritePixels2(surface.get(), source, -1, 0, 1, 1, 0, 1);  // left of it
    // Offset 1 and pitch 2 over two rows of two reach index 1+2+1 = 4, one past the four ints
    // given.
    g.device->WritePixels2(surface.get(), source, 0, 0, 2, 2, 1, 2);   // source too short
    // A refused write does not even create the pixel copy.
    EXPECT_EQ(surface->pixels, nullptr);
    EXPECT_TRUE(g.recorder.calls.empty());

    g.pictures.WritePng("rgb.png", 1, 1, 3, {1, 2, 3});
    glfwGraphicsSeq = 0;  // the pixel copy kept, to be looked at
    gxtkSurface rgb;
    ASSERT_TRUE(g.device->LoadSurface__UNSAFE__(&rgb, u"tarvik://data/rgb.png"));
    // This surface has depth 3, so the write leaves its first byte at 1.
    g.device->WritePixels2(&rgb, source, 0, 0, 1, 1, 0, 1);
    EXPECT_EQ(rgb.pixels[0], 1) << "only RGBA surfaces take pixels";
}

}  // namespace
