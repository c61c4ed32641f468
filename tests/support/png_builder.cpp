/*
 * Builds PNG byte streams piece by piece. PngChunk frames any data with its length, type and
 * CRC-32; PngHeaderChunk fills in an IHDR; FilteredRows applies a chosen filter to each row; Zlib
 * compresses the rows; and PngFile joins the signature, the header, any other chunks, the stream
 * split into IDAT chunks, and IEND. Concat simply joins byte vectors.
 */
#include "tests/support/png_builder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

const std::vector<uint8_t> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    // Most significant byte first: 13 becomes 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

std::vector<uint8_t> PngChunk(const char type[4], const std::vector<uint8_t>& data) {
    std::vector<uint8_t> chunk;
    PutBigEndian32(chunk, static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, hence the 4-byte offset.
    PutBigEndian32(chunk, static_cast<uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4))));
    return chunk;
}

std::vector<uint8_t> PngHeaderChunk(uint32_t width, uint32_t height, uint8_t colourType, uint8_t bitsPerChannel,
                                    uint8_t interlace) {
    std::vector<uint8_t> data;
    PutBigEndian32(data, width);
    PutBigEndian32(data, height);
    // The fields are bit depth, colour type, compression method 0, filter method 0 and interlace,
    // which makes 13 bytes of data with the two sizes.
    data.insert(data.end(), {bitsPerChannel, colourType, 0, 0, interlace});
    return PngChunk("IHDR", data);
}

namespace {

// Returns the predictor for filter types 1 to 4; type 0 and unknown types predict 0, which leaves
// the row bytes as they are. Paeth example: left 10, up 20, upLeft 15 give p = 15, pa = 5, pb = 5,
// pc = 0, so upLeft wins.
uint8_t Predict(uint8_t filter, int left, int up, int upLeft) {
    switch (filter) {
        case 1: return static_cast<uint8_t>(left);
        case 2: return static_cast<uint8_t>(up);
        case 3: return static_cast<uint8_t>((left + up) / 2);
        case 4: {
            const int p = left + up - upLeft;
            const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
            return static_cast<uint8_t>(pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft);
        }
        default: return 0;
    }
}

}  // namespace

std::vector<uint8_t> FilteredRows(int width, int height, int channels, const std::vector<uint8_t>& pixels,
                                  const std::vector<uint8_t>& filters) {
    // For example, 3 pixels of 4 channels give 12 bytes, with no padding between rows.
    const int rowBytes = width * channels;
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y) {
        const uint8_t filter = filters[y % filters.size()];
        out.push_back(filter);
        const uint8_t* row = &pixels[static_cast<size_t>(y) * rowBytes];
        const uint8_t* above = y > 0 ? row - rowBytes : nullptr;
        for (int i = 0; i < rowBytes; ++i) {
            // Neighbours outside the picture count as 0: the first row has no row above, and the
            // first pixel of a row has nothing to its left.
            const int left = i >= channels ? row[i - channels] : 0;
            const int up = above ? above[i] : 0;
            const int upLeft = above && i >= channels ? above[i - channels] : 0;
            // uint8_t arithmetic wraps modulo 256, as the PNG filters require.
            out.push_back(static_cast<uint8_t>(row[i] - Predict(filter, left, up, upLeft)));
        }
    }
    return out;
}

std::vector<uint8_t> Zlib(const std::vector<uint8_t>& raw) {
    // compressBound gives the worst-case output size; compress2 then lowers size to the actual
    // length, and the vector is trimmed to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(size);
    // Uses level 9; any zlib failure aborts the test process.
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) abort();
    out.resize(size);
    return out;
}

std::vector<uint8_t> PngFile(const std::vector<uint8_t>& headerChunk, const std::vector<uint8_t>& stream,
                             size_t chunkSize, const std::vector<std::vector<uint8_t>>& otherChunks) {
    std::vector<uint8_t> png = Concat({kPngSignature, headerChunk});
    for (const auto& chunk : otherChunks) png.insert(png.end(), chunk.begin(), chunk.end());
    // A 12-byte stream with chunkSize 5 becomes IDAT chunks of 5, 5 and 2 bytes; an empty stream
    // gives no IDAT at all.
    for (size_t at = 0; at < stream.size(); at += chunkSize) {
        const size_t end = std::min(stream.size(), at + chunkSize);
        const std::vector<uint8_t> chunk = PngChunk("IDAT", std::vector<uint8_t>(stream.begin() + at, stream.begin() + end));
        png.insert(png.end(), chunk.begin(), chunk.end());
    }
    const std::vector<uint8_t> end = PngChunk("IEND", {});
    png.insert(png.end(), end.begin(), end.end());
    return png;
}
