// Decoding the game's largest picture, "common/circle-hd2.png" (2048 x 2048
// RGBA): whole through stb_image (DecodeImageBytes), and by rows into a band
// of 32 rows (formats/png_rows.h), as textures are made from it. CPU time; the
// picture's bytes are in memory first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/image_decode.h"
#include "formats/png_rows.h"

namespace {

std::vector<unsigned char> ReadCircle() {
    std::ifstream in(std::string(ZT_SOURCE_DIR) + "/data/common/circle-hd2.png", std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void BM_DecodeWhole(benchmark::State& state) {
    const std::vector<unsigned char> file = ReadCircle();
    for (auto _ : state) {
        int w = 0, h = 0, depth = 0;
        unsigned char* pixels = DecodeImageBytes(file.data(), file.size(), &w, &h, &depth);
        if (!pixels) state.SkipWithError("the picture does not decode");
        benchmark::DoNotOptimize(pixels);
        free(pixels);
    }
}
BENCHMARK(BM_DecodeWhole)->Unit(benchmark::kMillisecond);

void BM_DecodeByRows(benchmark::State& state) {
    const std::vector<unsigned char> file = ReadCircle();
    constexpr int kBandRows = 32;
    std::vector<unsigned char> band;
    for (auto _ : state) {
        PngRows png;
        bool whole = OpenPngRows(&png, file.data(), file.size());
        band.resize(static_cast<size_t>(png.width) * png.depth * kBandRows);
        for (int y = 0; whole && y < png.height; y += kBandRows)
            whole = ReadPngRows(&png, band.data(), std::min(kBandRows, png.height - y));
        ClosePngRows(&png);
        if (!whole) state.SkipWithError("the picture does not decode by rows");
        benchmark::DoNotOptimize(band.data());
    }
}
BENCHMARK(BM_DecodeByRows)->Unit(benchmark::kMillisecond);

}  // namespace
