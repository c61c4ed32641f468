// PNG files built piece by piece in tests, for pictures no encoder would
// write: chunks of any kind, rows with a chosen filter each, the compressed
// stream split over several data chunks or damaged on purpose.
//
//   std::vector<uint8_t> rows = FilteredRows(3, 2, 4, pixels, {0, 1, 2, 3, 4});  // filter of row y: [y % 5]
//   std::vector<uint8_t> png = PngFile(PngHeaderChunk(3, 2), Zlib(rows), 5);    // 5-byte data chunks
//   std::vector<uint8_t> odd = Concat({kPngSignature, PngChunk("IHDR", ...), ...});
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

extern const std::vector<uint8_t> kPngSignature;

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts);
void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value);
std::vector<uint8_t> PngChunk(const char type[4], const std::vector<uint8_t>& data);
// 8 bits a channel and RGBA unless told otherwise; deflate, no interlace.
std::vector<uint8_t> PngHeaderChunk(uint32_t width, uint32_t height, uint8_t colourType = 6, uint8_t bitsPerChannel = 8,
                                    uint8_t interlace = 0);
// The rows of an 8-bit picture as a PNG's compressed stream holds them: each
// a filter byte and the row filtered by it; row y uses filters[y % size].
std::vector<uint8_t> FilteredRows(int width, int height, int channels, const std::vector<uint8_t>& pixels,
                                  const std::vector<uint8_t>& filters);
// `raw` compressed as a zlib stream (header, deflate data, Adler-32).
std::vector<uint8_t> Zlib(const std::vector<uint8_t>& raw);
// Signature, header chunk, the other chunks, `stream` in data chunks of at
// most `chunkSize` bytes, IEND.
std::vector<uint8_t> PngFile(const std::vector<uint8_t>& headerChunk, const std::vector<uint8_t>& stream,
                             size_t chunkSize = 1 << 20, const std::vector<std::vector<uint8_t>>& otherChunks = {});
