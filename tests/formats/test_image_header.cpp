// A picture's header read alone must promise what decoding it gives: pictures
// loaded on demand get their size and format from it long before their pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "formats/image_decode.h"
#include "tests/graphics/graphics_fixtures.h"

namespace {

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

// zlib data holding `raw` in one stored (uncompressed) block.
std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& raw) {
    // The zlib header bytes, then a third byte that opens a final stored block; a stored block
    // gives its length as 16 bits, then the same 16 bits inverted, both low byte first.
    std::vector<uint8_t> z = {0x78, 0x01, 0x01};
    // The length is cut to 16 bits, so raw must stay under 65536 bytes; the rows here are at most
    // 2 * (1 + 3 * 4) = 26 bytes.
    const auto length = static_cast<uint16_t>(raw.size());
    z.insert(z.end(), {uint8_t(length), uint8_t(length >> 8), uint8_t(~length), uint8_t(~length >> 8)});
    Append(z, raw);
    // Adler-32 of the raw bytes: a starts at 1, b at 0, both kept modulo 65521, and the stream
    // ends with b << 16 | a, most significant byte first.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian32(z, b << 16 | a);
    return z;
}

struct HeaderCase {
    const char* name;
    uint8_t colourType;
    int samples;  // bytes per pixel in the file's rows
    // Chunks placed between IHDR and IDAT, such as PLTE and tRNS, which change the depth a decoder
    // gives.
    std::vector<std::vector<uint8_t>> chunksBeforeData;
    int depth;  // what decoding gives
};

void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

// A 3 x 2 picture of 8-bit samples of the case's colour type.
std::vector<uint8_t> PngOf(const HeaderCase& c) {
    constexpr int kWidth = 3, kHeight = 2;
    std::vector<uint8_t> header;
    PutBigEndian32(header, kWidth);
    PutBigEndian32(header, kHeight);
    // Bit depth 8, the case's colour type, then compression, filter and interlace methods all 0.
    header.insert(header.end(), {8, c.colourType, 0, 0, 0});
    std::vector<uint8_t> rows;
    for (int y = 0; y < kHeight; ++y) {
        rows.push_back(0);  // no filter
        // Samples alternate 0 and 1, which stay valid indices into the two-entry palette of the
        // palette cases.
        for (int i = 0; i < kWidth * c.samples; ++i) rows.push_back(static_cast<uint8_t>(i % 2));
    }
    std::vector<uint8_t> png = kPngSignature;
    Append(png, PngChunk("IHDR", header));
    for (const auto& chunk : c.chunksBeforeData) Append(png, chunk);
    Append(png, PngChunk("IDAT", ZlibStored(rows)));
    Append(png, PngChunk("IEND", {}));
    return png;
}

// Two RGB entries, black and white, enough for the 0 and 1 samples the rows hold.
const std::vector<uint8_t> kPalette = PngChunk("PLTE", {0, 0, 0, 255, 255, 255});

class ImageHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ImageHeader, PromisesTheSizeAndChannelsOfTheDecodedPicture) {
    const HeaderCase& c = GetParam();
    const std::vector<uint8_t> png = PngOf(c);
    // The header alone is read first; the decode that follows must agree with it on width, height
    // and depth.
    int w = 0, h = 0, depth = 0;
    ASSERT_TRUE(ReadImageHeader(png.data(), png.size(), &w, &h, &depth));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(depth, c.depth);
    int decodedW = 0, decodedH = 0, decodedDepth = 0;
    unsigned char* pixels = DecodeImageBytes(png.data(), png.size(), &decodedW, &decodedH, &decodedDepth);
    ASSERT_NE(pixels, nullptr);
    // The pixels are freed before the expectations, so a failed comparison does not leave the
    // block behind.
    free(pixels);
    EXPECT_EQ(decodedW, w);
    EXPECT_EQ(decodedH, h);
    EXPECT_EQ(decodedDepth, depth);
}

// Depth is what decoding gives, not the file's bytes per pixel: a palette picture stores 1 byte
// per pixel but decodes to 3 channels, and 4 with a tRNS chunk; grey with a tRNS shade goes from 1
// to 2.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, ImageHeader,
    ::testing::Values(HeaderCase{"Grey", 0, 1, {}, 1},
                      HeaderCase{"GreyWithTransparentShade", 0, 1, {PngChunk("tRNS", {0, 1})}, 2},
                      HeaderCase{"GreyAlpha", 4, 2, {}, 2},
                      HeaderCase{"Rgb", 2, 3, {}, 3},
                      HeaderCase{"RgbWithTransparentColour", 2, 3, {PngChunk("tRNS", {0, 1, 0, 0, 0, 1})}, 4},
                      HeaderCase{"Rgba", 6, 4, {}, 4},
                      HeaderCase{"Palette", 3, 1, {kPalette}, 3},
                      HeaderCase{"PaletteWithAlpha", 3, 1, {kPalette, PngChunk("tRNS", {128})}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
