// Decoding a PNG held in memory a few rows at a time, into the caller's
// buffer: the whole picture never exists in memory at once. Besides the file's
// bytes it needs only zlib's inflate state (about 40 KiB, its window
// included) and one row; nothing is allocated per row.
//
//   PngRows png;
//   if (OpenPngRows(&png, bytes, size)) {        // false: decode the file whole instead
//       // png.width, png.height, png.depth (the file's channels, 1 to 4)
//       bool whole = true;
//       for (int y = 0; whole && y < png.height; y += n)
//           whole = ReadPngRows(&png, rows, std::min(n, png.height - y));  // rows of width * depth bytes
//       ClosePngRows(&png);                      // also after a failed open; the bytes may go now
//   }
//
// It takes only the files it decodes to exactly the pixels DecodeImageBytes
// gives: 8 bits a channel, not interlaced, grey, grey and alpha, RGB or RGBA,
// with no transparency chunk (which makes stb_image add an alpha channel).
// OpenPngRows refuses every other file, and every file DecodeImageBytes
// refuses from its header (ReadImageHeader).
//
// The rows of a damaged stream may come out wrong before the damage is found.
// So a picture counts as decoded only when the last ReadPngRows succeeds:
// that call also reads the rest of the compressed stream, and succeeds only
// when DecodeImageBytes would decode the same bytes to the same pixels. A
// failure is no verdict on the file: where zlib is stricter than stb_image
// (an Adler-32 that does not match, an incomplete Huffman code), decoding the
// file whole may still succeed.
#pragma once

#include <zlib.h>

#include <cstddef>

struct PngRows {
    int width = 0;
    int height = 0;
    int depth = 0;  // bytes per pixel: the file's channels

    // The decoder's own.
    const unsigned char* file = nullptr;
    size_t fileSize = 0;
    size_t nextChunk = 0;  // where the search for the next data chunk goes on
    z_stream stream{};
    bool inflating = false;  // `stream` holds zlib's state
    bool ended = false;  // the compressed stream has ended
    bool failed = false;
    unsigned long long inflatedBytes = 0;
    unsigned char* previousRow = nullptr;  // unfiltered; zeros before the first row
    int rowsRead = 0;
};

bool OpenPngRows(PngRows* png, const unsigned char* bytes, size_t size);
// The next `count` rows into `rows` (count * width * depth bytes). False once
// the stream turns out damaged, and for more rows than are left.
bool ReadPngRows(PngRows* png, unsigned char* rows, int count);
void ClosePngRows(PngRows* png);
