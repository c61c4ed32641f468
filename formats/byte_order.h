// Fixed-size integers stored in a file's byte order: PNG's are big-endian,
// WAVE's and Vorbis's little-endian.
//
//   uint32_t length = ReadBigEndian32(chunk);      // a PNG chunk's length
//   uint32_t size = ReadLittleEndian32(header + 4);  // a RIFF chunk's size
#pragma once

#include <cstdint>

inline uint32_t ReadBigEndian32(const unsigned char* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

inline uint16_t ReadLittleEndian16(const unsigned char* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

inline uint32_t ReadLittleEndian32(const unsigned char* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}
