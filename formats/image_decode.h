// Decoding of picture files: PNG, through stb_image. Files of other formats
// are refused, as the packaged stb_image's other decoders are not safe
// against damaged files.
//
//   int w, h, depth;
//   unsigned char* pixels = DecodeImageBytes(bytes, size, &w, &h, &depth);  // a file read into memory, or null
//   ...; free(pixels);
//   if (ReadImageHeader(bytes, size, &w, &h, &depth)) ...;  // the size alone, nothing decoded
//
// Both functions only read their input and may run on any thread at once
// (stb_image keeps no state between calls when its global flags are unset).
//
// Depth is the file's own channel count (1 grey, 2 grey+alpha, 3 RGB, 4 RGBA).
// Pictures larger than kMaxImageSide on a side, or kMaxImagePixels in all,
// are refused before any pixel memory is asked for, so a damaged or hostile
// header cannot make the game allocate gigabytes. For the same reason a PNG
// whose chunks claim more bytes than the file holds is refused unread.
#pragma once

#include <cstddef>

inline constexpr int kMaxImageSide = 16384;
inline constexpr long long kMaxImagePixels = 16384LL * 4096;

unsigned char* DecodeImageBytes(const unsigned char* bytes, size_t size, int* width, int* height, int* depth);
// Every check DecodeImageBytes makes before it decodes, and the size and depth
// a decode gives. Only damage inside the compressed pixels goes unseen: a
// true here is a decode that succeeds unless those are damaged.
bool ReadImageHeader(const unsigned char* bytes, size_t size, int* width, int* height, int* depth);
