#include "formats/image_decode.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "formats/byte_order.h"

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Only PNG files are decoded: the game's pictures are all PNGs, and the other
// decoders of the packaged stb_image have memory faults that a damaged file
// reaches (a JPEG Huffman table of more than 256 codes writes past its table).
bool HasPngSignature(const unsigned char* bytes, size_t size) {
    return size >= sizeof kPngSignature && memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0;
}

// A PNG names the length of each of its chunks, and stb_image sizes its
// buffer for a data chunk from that number before reading the data: a few
// damaged bytes could make it ask for gigabytes. So every chunk up to IEND
// must fit in the file (stb_image cannot decode a PNG without IEND anyway),
// and data chunks must not be empty.
bool PngChunksFitFile(const unsigned char* bytes, size_t size) {
    size_t chunk = sizeof kPngSignature;
    while (size - chunk >= 12) {  // length, type, data, CRC
        const unsigned char* header = bytes + chunk;
        const uint32_t length = ReadBigEndian32(header);
        if (length > size - chunk - 12) return false;
        if (memcmp(header + 4, "IEND", 4) == 0) return true;
        // An empty first data chunk has stb_image copy into a buffer it has
        // not made yet; no encoder writes empty data chunks.
        if (length == 0 && memcmp(header + 4, "IDAT", 4) == 0) return false;
        chunk += 12 + static_cast<size_t>(length);
    }
    return false;
}

// The channels stb_image decodes a PNG of this colour type to: a tRNS chunk
// gives a grey or RGB picture, or a palette, an alpha channel. 0 for a colour
// type PNG does not have.
int PngDepth(unsigned colourType, bool transparency) {
    switch (colourType) {
        case 0: return transparency ? 2 : 1;
        case 2: return transparency ? 4 : 3;
        case 3: return transparency ? 4 : 3;
        case 4: return 2;
        case 6: return 4;
        default: return 0;
    }
}

// Whether a tRNS chunk comes before the first data chunk (one after it is
// refused by the decoder). The chunks are known to fit the file.
bool PngHasTransparency(const unsigned char* bytes, size_t size) {
    for (size_t chunk = sizeof kPngSignature; size - chunk >= 12;
         chunk += 12 + static_cast<size_t>(ReadBigEndian32(bytes + chunk))) {
        const unsigned char* type = bytes + chunk + 4;
        if (memcmp(type, "tRNS", 4) == 0) return true;
        if (memcmp(type, "IDAT", 4) == 0 || memcmp(type, "IEND", 4) == 0) return false;
    }
    return false;
}

}  // namespace

bool ReadImageHeader(const unsigned char* bytes, size_t size, int* width, int* height, int* depth) {
    if (!HasPngSignature(bytes, size) || !PngChunksFitFile(bytes, size)) return false;
    if (size > static_cast<size_t>(INT_MAX)) return false;
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &n)) return false;
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return false;
    if (static_cast<long long>(w) * h > kMaxImagePixels) return false;
    // stb_image has read the header chunk, which comes first: its colour type
    // is byte 25 of the file.
    n = PngDepth(bytes[sizeof kPngSignature + 17], PngHasTransparency(bytes, size));
    if (n == 0) return false;
    *width = w;
    *height = h;
    *depth = n;
    return true;
}

unsigned char* DecodeImageBytes(const unsigned char* bytes, size_t size, int* width, int* height, int* depth) {
    int w = 0, h = 0, n = 0;
    if (!ReadImageHeader(bytes, size, &w, &h, &n)) return nullptr;
    unsigned char* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 0);
    if (!pixels) return nullptr;
    *width = w;
    *height = h;
    *depth = n;
    return pixels;
}
