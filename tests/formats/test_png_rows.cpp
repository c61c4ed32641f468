// The row-by-row PNG decoder against stb_image (DecodeImageBytes): every
// picture it decodes whole must be exactly the picture stb_image gives, and it
// must never decode whole what stb_image refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "formats/image_decode.h"
#include "formats/png_rows.h"
#include "tests/support/png_builder.h"

namespace {

// The picture through the row decoder, `band` rows a call; nothing when it
// refuses the file or fails on the way.
std::optional<std::vector<uint8_t>> DecodeByRows(const std::vector<uint8_t>& file, int band = 7) {
    PngRows png;
    // ClosePngRows is called even when the open fails, so closing must accept a PngRows whose open
    // was refused, as Handled also relies on.
    if (!OpenPngRows(&png, file.data(), file.size())) {
        ClosePngRows(&png);
        return std::nullopt;
    }
    // Sized from what the open reports: depth here is bytes per pixel of the decoded rows.
    std::vector<uint8_t> pixels(static_cast<size_t>(png.width) * png.height * png.depth);
    bool whole = true;
    // Bands go top to bottom and the last one is shorter: 12 rows with band 5 are read as 5, 5 and
    // 2. The loop stops at the first failed read and the partly filled pixels are dropped.
    for (int y = 0; whole && y < png.height; y += band)
        whole = ReadPngRows(&png, &pixels[static_cast<size_t>(y) * png.width * png.depth], std::min(band, png.height - y));
    ClosePngRows(&png);
    if (!whole) return std::nullopt;
    return pixels;
}

// The picture through stb_image, copied out of its malloc'd block, which is freed; nothing when
// stb_image refuses the file.
std::optional<std::vector<uint8_t>> DecodeWhole(const std::vector<uint8_t>& file) {
    int w = 0, h = 0, depth = 0;
    unsigned char* pixels = DecodeImageBytes(file.data(), file.size(), &w, &h, &depth);
    if (!pixels) return std::nullopt;
    std::vector<uint8_t> copy(pixels, pixels + static_cast<size_t>(w) * h * depth);
    free(pixels);
    return copy;
}

// Only the open is tried: whether the row decoder accepts the file before any row is read.
bool Handled(const std::vector<uint8_t>& file) {
    PngRows png;
    const bool open = OpenPngRows(&png, file.data(), file.size());
    ClosePngRows(&png);
    return open;
}

// What the row decoder may do with any file: decode it whole to stb_image's
// pixels, or not at all.
void ExpectNoWholePictureUnlikeStb(const std::vector<uint8_t>& file) {
    const std::optional<std::vector<uint8_t>> rows = DecodeByRows(file);
    // Refusing a file is always allowed, so there is nothing more to check.
    if (!rows) return;
    const std::optional<std::vector<uint8_t>> whole = DecodeWhole(file);
    // ASSERT in a void helper returns from the helper only; the calling test goes on to its next
    // case.
    ASSERT_TRUE(whole) << "stb_image refuses a file the rows decoded";
    EXPECT_TRUE(*rows == *whole) << "different pixels";
}

// Each byte takes bits 16 to 23 of the next state of a linear congruential generator, so one seed
// always gives the same bytes.
std::vector<uint8_t> Noise(size_t size, unsigned seed) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

// Noise with runs, so that every filter meets both flat and busy stretches.
std::vector<uint8_t> Picture(int width, int height, int channels) {
    // The seed comes from the size, so calling Picture twice with the same arguments gives the
    // same pixels, which the check against the decoded file relies on.
    std::vector<uint8_t> pixels = Noise(static_cast<size_t>(width) * height * channels, width * 31 + height);
    for (size_t i = 0; i < pixels.size(); ++i)
        if ((i / 17) % 3 == 0) pixels[i] = static_cast<uint8_t>(i / 40);
    return pixels;
}

// Samples per pixel for the PNG colour types: 0 grey, 4 grey with alpha, 2 RGB; every other type,
// the cases' 6 (RGBA) among them, counts 4.
int Channels(uint8_t colourType) {
    switch (colourType) {
        case 0: return 1;
        case 4: return 2;
        case 2: return 3;
        default: return 4;
    }
}

struct CraftedCase {
    const char* name;
    uint8_t colourType;
    int width, height;
    std::vector<uint8_t> filters;  // of row y: filters[y % size]
    // Handed to PngFile as the data chunk size: 1 << 20 for one chunk at these sizes, and 1, 7 and
    // 4096 to split the stream.
    size_t dataChunkSize;
    int band;  // rows a call
};

void PrintTo(const CraftedCase& c, std::ostream* out) { *out << c.name; }

// The colour type sets the channels for both the header and the rows; otherChunks go to PngFile
// with them.
std::vector<uint8_t> PngOf(const CraftedCase& c, std::vector<std::vector<uint8_t>> otherChunks = {}) {
    const int channels = Channels(c.colourType);
    return PngFile(PngHeaderChunk(c.width, c.height, c.colourType),
                   Zlib(FilteredRows(c.width, c.height, channels, Picture(c.width, c.height, channels), c.filters)),
                   c.dataChunkSize, otherChunks);
}

class CraftedPictures : public ::testing::TestWithParam<CraftedCase> {};

TEST_P(CraftedPictures, DecodeByRowsToStbsPixels) {
    const CraftedCase& c = GetParam();
    const std::vector<uint8_t> png = PngOf(c);
    const std::optional<std::vector<uint8_t>> whole = DecodeWhole(png);
    ASSERT_TRUE(whole);
    // stb_image must first give back the source picture, so the file itself is known right before
    // the row decoder is compared with it.
    EXPECT_EQ(*whole, Picture(c.width, c.height, Channels(c.colourType))) << "the file holds the picture";
    const std::optional<std::vector<uint8_t>> rows = DecodeByRows(png, c.band);
    ASSERT_TRUE(rows);
    EXPECT_TRUE(*rows == *whole);
}

// Each filter type, None (0), Sub (1), Up (2), Average (3) and Paeth (4), follows and precedes the
// others; row y uses filters[y % 12], so the 12-row cases use each entry once.
const std::vector<uint8_t> kEveryFilter = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 2, 4};

// The bands include ones that do not divide the height (12 rows by 5, 9 by 2) and one equal to it
// (UpOnly, 40); odd widths test Sub and Paeth at the row's edge.
INSTANTIATE_TEST_SUITE_P(
    Rows, CraftedPictures,
    ::testing::Values(CraftedCase{"Grey", 0, 13, 12, kEveryFilter, 1 << 20, 5},
                      CraftedCase{"GreyAlpha", 4, 13, 12, kEveryFilter, 1 << 20, 5},
                      CraftedCase{"Rgb", 2, 13, 12, kEveryFilter, 1 << 20, 5},
                      CraftedCase{"Rgba", 6, 13, 12, kEveryFilter, 1 << 20, 5},
                      CraftedCase{"OnePixel", 6, 1, 1, {4}, 1 << 20, 1},
                      CraftedCase{"OnePixelWideRgb", 2, 1, 9, kEveryFilter, 1 << 20, 2},
                      CraftedCase{"SubFilterOnlyOddWidth", 2, 101, 3, {1}, 1 << 20, 3},
                      CraftedCase{"PaethOnlyOddWidth", 4, 77, 9, {4}, 1 << 20, 4},
                      CraftedCase{"AverageOnly", 0, 33, 7, {3}, 1 << 20, 1},
                      CraftedCase{"UpOnly", 6, 5, 40, {2}, 1 << 20, 40},
                      CraftedCase{"OneByteDataChunks", 6, 9, 6, kEveryFilter, 1, 2},
                      CraftedCase{"SevenByteDataChunks", 2, 21, 11, kEveryFilter, 7, 3},
                      CraftedCase{"WideRows", 6, 700, 20, kEveryFilter, 4096, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// A 9 x 6 RGBA picture read 2 rows a call; the damaged-stream tests build on its size.
const CraftedCase kSmall{"Small", 6, 9, 6, kEveryFilter, 1 << 20, 2};

TEST(PngRows, AncillaryChunksAnywhereAndAPaletteBesideTrueColourAreSkipped) {
    // The same rows three ways: a text chunk and a 3-byte palette around a single data chunk, the
    // stream split after 20 bytes with a text chunk between the halves, and a chunk after IEND,
    // which must not be read.
    const std::vector<uint8_t> stream = Zlib(FilteredRows(9, 6, 4, Picture(9, 6, 4), kEveryFilter));
    const std::vector<uint8_t> idat = PngChunk("IDAT", stream);
    const std::vector<uint8_t> half1 = PngChunk("IDAT", std::vector<uint8_t>(stream.begin(), stream.begin() + 20));
    const std::vector<uint8_t> half2 = PngChunk("IDAT", std::vector<uint8_t>(stream.begin() + 20, stream.end()));
    const std::vector<uint8_t> text = PngChunk("tEXt", {'a', 0, 'b'});
    // Default header arguments; the rows have 4 samples per pixel, as for RGBA.
    const std::vector<uint8_t> header = PngHeaderChunk(9, 6);
    for (const std::vector<uint8_t>& png :
         {Concat({kPngSignature, header, text, PngChunk("PLTE", {1, 2, 3}), idat, text, PngChunk("IEND", {})}),
          Concat({kPngSignature, header, half1, text, half2, PngChunk("IEND", {})}),
          Concat({kPngSignature, header, idat, PngChunk("IEND", {}), PngChunk("XXXX", {1})})}) {
        ASSERT_TRUE(DecodeWhole(png));
        const std::optional<std::vector<uint8_t>> rows = DecodeByRows(png);
        ASSERT_TRUE(rows);
        EXPECT_TRUE(*rows == *DecodeWhole(png));
    }
}

TEST(PngRows, EveryPictureOfTheGameDecodesByRowsToStbsPixels) {
    int pictures = 0;
    // Every .png under data/, read 32 rows a call.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZT_SOURCE_DIR "/data")) {
        if (entry.path().extension() != ".png") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
        const std::optional<std::vector<uint8_t>> whole = DecodeWhole(file);
        ASSERT_TRUE(whole) << entry.path();
        const std::optional<std::vector<uint8_t>> rows = DecodeByRows(file, 32);
        ASSERT_TRUE(rows) << entry.path() << ": all the game's pictures are 8-bit RGBA";
        EXPECT_TRUE(*rows == *whole) << entry.path();
        ++pictures;
    }
    EXPECT_GT(pictures, 0) << "data/ has been generated";
}

// Files stb_image decodes in ways the row decoder does not copy: decoding them
// whole is their only way.
TEST(PngRows, RefusesAtOpenWhatItCannotDecodeAsStbDoes) {
    // Rows of a 3 x 2 picture with filter 0, for RGB and for grey.
    const std::vector<uint8_t> rgbRows = FilteredRows(3, 2, 3, Picture(3, 2, 3), {0});
    const std::vector<uint8_t> greyRows = FilteredRows(3, 2, 1, Picture(3, 2, 1), {0});
    const std::vector<uint8_t> rgba = PngOf(kSmall);
    // In "sixteen bits" the rows are built 6 pixels wide because 16-bit samples take two bytes, so
    // a 3-pixel 16-bit row has the bytes of 6 pixels of 8 bits. "header beyond the limits" gives
    // 20001 bytes: one filter byte and 20000 grey samples. "cut before IEND" drops 12 bytes, an
    // empty IEND chunk's length, type and CRC.
    const struct {
        const char* name;
        std::vector<uint8_t> png;
    } cases[] = {
        {"sixteen bits", PngFile(PngHeaderChunk(3, 2, 2, 16), Zlib(FilteredRows(6, 2, 3, Picture(6, 2, 3), {0})))},
        {"four-bit grey", PngFile(PngHeaderChunk(6, 2, 0, 4), Zlib(greyRows))},
        {"palette", PngFile(PngHeaderChunk(3, 2, 3), Zlib(greyRows), 1 << 20, {PngChunk("PLTE", Noise(768, 1))})},
        {"interlaced", PngFile(PngHeaderChunk(1, 1, 0, 8, 1), Zlib({0, 7}))},
        {"transparent colour", PngFile(PngHeaderChunk(3, 2, 2), Zlib(rgbRows), 1 << 20, {PngChunk("tRNS", {0, 1, 0, 2, 0, 3})})},
        {"transparent shade", PngFile(PngHeaderChunk(3, 2, 0), Zlib(greyRows), 1 << 20, {PngChunk("tRNS", {0, 1})})},
        {"Apple's variant", Concat({kPngSignature, PngChunk("CgBI", {0, 0, 0, 0}),
                                    std::vector<uint8_t>(rgba.begin() + 8, rgba.end())})},
        {"unknown critical chunk", PngFile(PngHeaderChunk(3, 2, 2), Zlib(rgbRows), 1 << 20, {PngChunk("ABCD", {})})},
        {"second header", PngFile(PngHeaderChunk(3, 2, 2), Zlib(rgbRows), 1 << 20, {PngHeaderChunk(3, 2, 2)})},
        {"palette of 2 bytes", PngFile(PngHeaderChunk(3, 2, 2), Zlib(rgbRows), 1 << 20, {PngChunk("PLTE", {1, 2})})},
        {"no data", Concat({kPngSignature, PngHeaderChunk(3, 2), PngChunk("IEND", {})})},
        {"header beyond the limits", PngFile(PngHeaderChunk(20000, 1, 0), Zlib(std::vector<uint8_t>(20001)))},
        {"cut before IEND", std::vector<uint8_t>(rgba.begin(), rgba.end() - 12)},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
    };
    // Only refusal at open is asserted; stb_image may still decode some of these, so on top of it
    // just the general rule is checked.
    for (const auto& c : cases) {
        EXPECT_FALSE(Handled(c.png)) << c.name;
        ExpectNoWholePictureUnlikeStb(c.png);
    }
}

// The zlib stream as stb_image checks it: `stream` with its header replaced.
std::vector<uint8_t> WithZlibHeader(std::vector<uint8_t> stream, uint8_t method, uint8_t flags) {
    // The first two bytes of a zlib stream hold the method, the header check and the preset
    // dictionary flag; the cases below set them through this.
    stream[0] = method;
    stream[1] = flags;
    return stream;
}

// dropped must not exceed the size.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t dropped) {
    bytes.resize(bytes.size() - dropped);
    return bytes;
}

std::vector<uint8_t> Appended(std::vector<uint8_t> bytes, const std::vector<uint8_t>& tail) {
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

struct StreamCase {
    const char* name;
    std::vector<uint8_t> stream;  // the data chunks' content
    // The two outcomes are given apart because they may differ: StoredToTheLastByte is taken by
    // stb_image and not by the rows.
    bool stbDecodes;
    bool rowsDecode;
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class DamagedStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(DamagedStreams, NeverDecodeByRowsWhatStbRefuses) {
    const StreamCase& c = GetParam();
    // The data chunks are 5 bytes, so chunk boundaries fall inside the deflate data; the header's
    // defaults match the 4-sample rows.
    const std::vector<uint8_t> png = PngFile(PngHeaderChunk(kSmall.width, kSmall.height), c.stream, 5);
    EXPECT_EQ(DecodeWhole(png).has_value(), c.stbDecodes);
    // The outcome must not depend on how the rows are asked for: 1 row, 4 rows (ending with a band
    // of 2), or all 6 at once.
    for (int band : {1, 4, kSmall.height}) EXPECT_EQ(DecodeByRows(png, band).has_value(), c.rowsDecode) << band << " rows a call";
    ExpectNoWholePictureUnlikeStb(png);
}

// 6 rows of 1 filter byte plus 9 * 4 samples: 37 bytes each, 222 in all.
const std::vector<uint8_t> kRows = FilteredRows(kSmall.width, kSmall.height, 4, Picture(9, 6, 4), kEveryFilter);
const std::vector<uint8_t> kStream = Zlib(kRows);

std::vector<uint8_t> RowsWithFilter(size_t row, uint8_t filter) {
    std::vector<uint8_t> rows = kRows;
    // Row `row`'s filter byte sits at row * 37: row 5 at 185.
    rows[row * (1 + kSmall.width * 4)] = filter;
    return rows;
}

// Deflate data in one final stored block; `tail` after it.
std::vector<uint8_t> Stored(const std::vector<uint8_t>& raw, const std::vector<uint8_t>& tail) {
    // A final stored block, so raw must stay under 65536 bytes; nothing of the tail is deflate
    // data.
    const auto n = static_cast<uint16_t>(raw.size());
    return Concat({{0x78, 0x01, 0x01, uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)}, raw, tail});
}

// The rows in a stored block, then `fixedBlock`: deflate data after the
// pixels, whose bits are placed by hand.
std::vector<uint8_t> StoredThenFixed(const std::vector<uint8_t>& fixedBlock) {
    // The third byte opens a stored block that is not final, so decoding goes on to fixedBlock
    // after the pixels.
    const auto n = static_cast<uint16_t>(kRows.size());
    return Concat({{0x78, 0x01, 0x00, uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)}, kRows, fixedBlock});
}

// TooFewPixels drops one of the 222 row bytes, leaving the last row a byte short;
// MorePixelsThanTheRows puts 300 bytes after the rows, and both decoders take it.
INSTANTIATE_TEST_SUITE_P(
    Streams, DamagedStreams,
    ::testing::Values(
        StreamCase{"Sound", kStream, true, true},
        StreamCase{"CheckHeaderDoesNotAddUp", WithZlibHeader(kStream, 0x78, 0xDB), false, false},
        StreamCase{"PresetDictionary", WithZlibHeader(kStream, 0x78, 0xBB), false, false},
        StreamCase{"NotDeflate", WithZlibHeader(kStream, 0x77, 0x85), false, false},
        // stb_image ignores the window size a zlib header names.
        StreamCase{"HugeWindow", WithZlibHeader(kStream, 0xF8, 0x00), true, true},
        StreamCase{"FilterFiveInTheFirstRow", Zlib(RowsWithFilter(0, 5)), false, false},
        StreamCase{"FilterFiveInTheLastRow", Zlib(RowsWithFilter(kSmall.height - 1, 5)), false, false},
        StreamCase{"CutInThePixels", Cut(kStream, kStream.size() / 2), false, false},
        StreamCase{"MorePixelsThanTheRows", Zlib(Appended(kRows, std::vector<uint8_t>(300, 9))), true, true},
        StreamCase{"TooFewPixels", Zlib(Cut(kRows, 1)), false, false},
        StreamCase{"HeaderOnly", {0x78, 0x9C, 0x03}, false, false},
        // stb_image never reads the Adler-32; zlib would refuse a wrong one.
        StreamCase{"WrongAdler", Appended(Cut(kStream, 4), {1, 2, 3, 4}), true, true},
        StreamCase{"DataAfterTheStream", Appended(kStream, std::vector<uint8_t>(50, 0xFF)), true, true},
        // The stream ends with the file, in a stored block: stb_image takes
        // it, and the rows may not (it is only safe with room to spare).
        StreamCase{"StoredToTheLastByte", Stored(kRows, {}), true, false},
        StreamCase{"StoredWithItsAdler", Stored(kRows, {0, 0, 0, 0}), true, true},
        // After the pixels, a block of two literals: stb_image fails at its
        // end-of-block code when it has fewer than 16 bits left to read,
        // which zlib does not mind. With room after the stream both take it.
        StreamCase{"FixedBlockAfterThePixels", StoredThenFixed({0x63, 0x60, 0x00, 0x00, 0, 0}), true, true},
        StreamCase{"FixedBlockEndingTooNearTheEnd", StoredThenFixed({0x63, 0x60, 0x00, 0x00}), false, false},
        // An empty block there: stb_image reads zeros past the end and takes it.
        StreamCase{"EmptyBlockAtTheVeryEnd", StoredThenFixed({0x03, 0x00}), true, false},
        // A reserved block type; a block never ended.
        StreamCase{"ReservedBlockTypeAfterThePixels", StoredThenFixed({0x07, 0, 0, 0, 0}), false, false},
        StreamCase{"UnendedBlockAfterThePixels", StoredThenFixed({0x02}), false, false},
        StreamCase{"DistanceBeforeTheStart", {0x78, 0x01, 0x03, 0x02, 0, 0, 0, 0, 0, 0}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngRows, NoMoreRowsThanThePictureHasNorAnyAfterAFailure) {
    const std::vector<uint8_t> png = PngOf(kSmall);
    PngRows rows;
    // The first read asks for one row too many and is refused; the full read after it still
    // succeeds, so the refused request left the decoder able to read.
    ASSERT_TRUE(OpenPngRows(&rows, png.data(), png.size()));
    // One row taller than the picture, so the over-long request has room to be written to.
    std::vector<uint8_t> pixels(static_cast<size_t>(rows.width) * (rows.height + 1) * rows.depth);
    EXPECT_FALSE(ReadPngRows(&rows, pixels.data(), rows.height + 1));
    EXPECT_TRUE(ReadPngRows(&rows, pixels.data(), rows.height));
    // With every row read, even one more row is refused.
    EXPECT_FALSE(ReadPngRows(&rows, pixels.data(), 1));
    ClosePngRows(&rows);

    // Filter 9 in row 1: the open accepts it, row 0 decodes, and the failure comes with row 1.
    const std::vector<uint8_t> damaged = PngFile(PngHeaderChunk(kSmall.width, kSmall.height), Zlib(RowsWithFilter(1, 9)));
    ASSERT_TRUE(OpenPngRows(&rows, damaged.data(), damaged.size()));
    EXPECT_TRUE(ReadPngRows(&rows, pixels.data(), 1));
    EXPECT_FALSE(ReadPngRows(&rows, pixels.data(), 1));
    // The failed row is not skipped: every later read fails too.
    EXPECT_FALSE(ReadPngRows(&rows, pixels.data(), 1)) << "it stays failed";
    ClosePngRows(&rows);
    ClosePngRows(&rows);  // twice is harmless
}

}  // namespace
