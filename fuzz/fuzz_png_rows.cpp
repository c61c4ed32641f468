// libFuzzer harness for the row-by-row PNG decoder, against stb_image: any
// bytes as a file. Whenever the rows give a whole picture, decoding the file
// whole (DecodeImageBytes) must succeed with exactly the same pixels; the
// rows may fail where stb_image succeeds, never the other way round. The rows
// are asked for in bands of a size taken from the input, to vary the calls.
//
// fuzz-sources: host/png_rows.cpp host/image_decode.cpp fuzz/stb_image_impl.cpp
// fuzz-libs: -lz
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/image_decode.h"
#include "host/png_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PngRows png;
    if (!OpenPngRows(&png, data, size)) {
        ClosePngRows(&png);
        return 0;
    }
    const size_t rowBytes = static_cast<size_t>(png.width) * png.depth;
    std::vector<unsigned char> rows(rowBytes * png.height);
    const int band = 1 + data[size - 1] % 16;
    bool whole = true;
    for (int y = 0; whole && y < png.height; y += band) {
        const int count = png.height - y < band ? png.height - y : band;
        whole = ReadPngRows(&png, rows.data() + rowBytes * y, count);
    }
    ClosePngRows(&png);
    if (!whole) return 0;
    int width = 0, height = 0, depth = 0;
    unsigned char* pixels = DecodeImageBytes(data, size, &width, &height, &depth);
    if (!pixels) abort();  // the rows gave a picture stb_image refuses
    if (width != png.width || height != png.height || depth != png.depth) abort();
    if (memcmp(pixels, rows.data(), rows.size()) != 0) abort();
    free(pixels);
    return 0;
}
