// WAVE files: uncompressed integer PCM, copied out of the data chunk.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formats/byte_order.h"
#include "formats/file_read.h"
#include "formats/sound_decode.h"

namespace {

// A block for a WAVE data chunk starts at most this large and doubles as the
// bytes really arrive.
constexpr size_t kFirstReadBytes = size_t{64} << 10;

bool ReadU16(FILE* file, uint16_t* value) {
    unsigned char bytes[2];
    if (!ReadExactly(file, bytes, 2)) return false;
    *value = ReadLittleEndian16(bytes);
    return true;
}

bool ReadU32(FILE* file, uint32_t* value) {
    unsigned char bytes[4];
    if (!ReadExactly(file, bytes, 4)) return false;
    *value = ReadLittleEndian32(bytes);
    return true;
}

bool ReadTagIs(FILE* file, const char expected[4]) {
    char tag[4];
    return ReadExactly(file, tag, 4) && memcmp(tag, expected, 4) == 0;
}

// Reads and drops count bytes; false when the file ends first.
bool SkipBytes(FILE* file, uint32_t count) {
    unsigned char scratch[4096];
    while (count > 0) {
        size_t step = std::min<size_t>(count, sizeof scratch);
        if (!ReadExactly(file, scratch, step)) return false;
        count -= static_cast<uint32_t>(step);
    }
    return true;
}

// Reads exactly size bytes into a malloc block, or null when the file ends
// first. The block grows only as bytes arrive, so a size field larger than
// the file costs no more memory than the file holds.
unsigned char* ReadBlock(FILE* file, size_t size) {
    size_t capacity = std::min(size, kFirstReadBytes);
    auto* block = static_cast<unsigned char*>(malloc(std::max<size_t>(capacity, 1)));
    size_t filled = 0;
    while (block) {
        filled += fread(block + filled, 1, capacity - filled, file);
        if (filled == size) return block;
        if (filled < capacity) break;  // the file ended
        capacity = std::min(size, capacity * 2);
        auto* grown = static_cast<unsigned char*>(realloc(block, capacity));
        if (!grown) break;
        block = grown;
    }
    free(block);
    return nullptr;
}

struct WaveFormat {
    uint16_t channels = 0;
    uint32_t rate = 0;
    int bytesPerSample = 0;
};

// "RIFF", size, "WAVE", then the "fmt " chunk, which must come first and
// describe integer PCM of at least 8 bits, one or more channels and a rate.
bool ReadWaveFormat(FILE* file, WaveFormat* format) {
    uint32_t riffSize = 0, fmtSize = 0, byteRate = 0;
    uint16_t formatTag = 0, blockAlign = 0, bitsPerSample = 0;
    if (!ReadTagIs(file, "RIFF") || !ReadU32(file, &riffSize) || !ReadTagIs(file, "WAVE")) return false;
    if (!ReadTagIs(file, "fmt ") || !ReadU32(file, &fmtSize) || fmtSize < 16) return false;
    if (!ReadU16(file, &formatTag) || formatTag != 1) return false;
    if (!ReadU16(file, &format->channels) || !ReadU32(file, &format->rate) || !ReadU32(file, &byteRate) ||
        !ReadU16(file, &blockAlign) || !ReadU16(file, &bitsPerSample)) {
        return false;
    }
    format->bytesPerSample = bitsPerSample / 8;
    if (format->channels == 0 || format->bytesPerSample == 0) return false;
    if (format->rate == 0 || format->rate > INT_MAX) return false;
    return SkipBytes(file, fmtSize - 16);
}

}  // namespace

bool DecodeWAV(FILE* file, SoundSink& sink) {
    WaveFormat format;
    if (!ReadWaveFormat(file, &format)) return false;
    for (;;) {
        char tag[4];
        uint32_t size = 0;
        if (!ReadExactly(file, tag, 4) || !ReadU32(file, &size)) return false;
        if (memcmp(tag, "data", 4) != 0) {
            if (!SkipBytes(file, size)) return false;
            continue;
        }
        if (size > kMaxPcmBytes) return false;
        // A short data chunk means the file has ended: nothing else can follow.
        // Effects are small; reading them whole first keeps a lying size from
        // reserving room the file cannot fill.
        unsigned char* block = ReadBlock(file, size);
        if (!block) return false;
        SoundShape shape;
        shape.length = static_cast<int>(size / (format.channels * static_cast<uint32_t>(format.bytesPerSample)));
        shape.channels = format.channels;
        shape.bytesPerSample = format.bytesPerSample;
        shape.rate = static_cast<int>(format.rate);
        unsigned char* room = sink.Room(shape);
        if (room) memcpy(room, block, ByteCount(shape));
        free(block);
        return room != nullptr;
    }
}
