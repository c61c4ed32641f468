// The sink the decoders share: a malloc block for PCM that needs no other home.
#include "formats/sound_decode.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

MallocSoundSink::~MallocSoundSink() { free(block); }

unsigned char* MallocSoundSink::Room(const SoundShape& room) {
    free(block);
    // malloc of 0 bytes may give null; an empty sound keeps one byte.
    block = static_cast<unsigned char*>(malloc(std::max<size_t>(ByteCount(room), 1)));
    shape = room;
    return block;
}

unsigned char* MallocSoundSink::Take(int* length, int* channels, int* bytesPerSample, int* rate) {
    *length = shape.length;
    *channels = shape.channels;
    *bytesPerSample = shape.bytesPerSample;
    *rate = shape.rate;
    return std::exchange(block, nullptr);
}
