// libFuzzer harness for the row-by-row PNG decoder, against stb_image: any
// bytes as a file. Whenever the rows give a whole picture, decoding the file
// whole (DecodeImageBytes) must succeed with exactly the same pixels; the
// rows may fail where stb_image succeeds, never the other way round. The rows
// are asked for in bands of a size taken from the input, to vary the calls,
// and go through a band's buffer: a header's claimed size costs the harness
// nothing until the rows have all decoded.
//
// fuzz-sources: formats/png_rows.cpp formats/image_decode.cpp fuzz/stb_image_impl.cpp
// fuzz-libs: -lz
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formats/image_decode.h"
#include "formats/png_rows.h"

namespace {

// Decodes the file by rows, each band checked against `expected` when given;
// whether the rows gave the whole picture.
bool DecodeByRows(const uint8_t* data, size_t size, int band, const unsigned char* expected, PngRows* info) {
    PngRows png;
    bool whole = OpenPngRows(&png, data, size);
    const size_t rowBytes = static_cast<size_t>(png.width) * png.depth;
    std::vector<unsigned char> rows(rowBytes * band);
    for (int y = 0; whole && y < png.height; y += band) {
        const int count = png.height - y < band ? png.height - y : band;
        whole = ReadPngRows(&png, rows.data(), count);
        if (whole && expected && memcmp(rows.data(), expected + rowBytes * y, rowBytes * count) != 0) abort();
    }
    info->width = png.width;
    info->height = png.height;
    info->depth = png.depth;
    ClosePngRows(&png);
    return whole;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int band = 1 + data[size - 1] % 16;
    PngRows info;
    if (!DecodeByRows(data, size, band, nullptr, &info)) return 0;
    int width = 0, height = 0, depth = 0;
    unsigned char* pixels = DecodeImageBytes(data, size, &width, &height, &depth);
    if (!pixels) abort();  // the rows gave a picture stb_image refuses
    if (width != info.width || height != info.height || depth != info.depth) abort();
    if (!DecodeByRows(data, size, band, pixels, &info)) abort();  // and not again
    free(pixels);
    return 0;
}
