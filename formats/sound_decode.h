// Decoders of sound files into interleaved PCM: DecodeWAV (wav_decode.cpp)
// and DecodeOGG (ogg_decode.cpp). Each gives the PCM to a SoundSink, which
// says where it goes once its size is known (an audio device maps its
// buffer; MallocSoundSink gives a malloc block):
//
//   MallocSoundSink sink;
//   if (DecodeOGG(file, sink)) pcm = sink.Take(&length, &channels, &bytesPerSample, &rate);  // the caller frees
//
// length counts frames (one sample per channel); the PCM is
// length x channels x bytesPerSample bytes (1 = unsigned 8-bit, 2 = signed
// 16-bit little-endian; WAVE passes bits / 8 through). Both decoders read
// from the file's current position and leave it open.
//
// DecodeWAV takes uncompressed integer PCM of 8 bits or more: "RIFF", "WAVE",
// the "fmt " chunk first, then any chunks up to "data". DecodeOGG decodes Ogg
// Vorbis to 16 bits. Any bytes are safe input: a broken or lying file gives
// false, and no file makes either decoder ask for more memory than the file
// justifies (decoded sounds are capped at kMaxPcmBytes).
#pragma once

#include <cstddef>
#include <cstdio>

// The most decoded PCM one sound may take: far beyond any effect or tune of
// the game, and small enough that a hostile file (an Ogg stream of tiny
// packets expands a thousandfold) cannot exhaust memory. Also below the int
// byte count OpenAL's buffers take.
inline constexpr size_t kMaxPcmBytes = size_t{256} << 20;

// A sound's PCM: length frames of channels samples of bytesPerSample bytes.
struct SoundShape {
    int length = 0;
    int channels = 0;
    int bytesPerSample = 0;
    int rate = 0;
};

inline size_t ByteCount(const SoundShape& shape) {
    return static_cast<size_t>(shape.length) * shape.channels * shape.bytesPerSample;
}

// Where decoded PCM goes. Room is asked for once the sound's shape is known,
// for all of its bytes, which the decoder then fills; it may be asked again,
// with another shape, when a stream turns out not to hold the length it
// stated: only the last room counts. Null gives up the decode.
class SoundSink {
public:
    virtual unsigned char* Room(const SoundShape& shape) = 0;

protected:
    ~SoundSink() = default;
};

// An audio device can have the decoders write straight into the memory the
// sound will be played from. False on failure, after which the sink's room
// holds nothing of value.
bool DecodeWAV(FILE* file, SoundSink& sink);
bool DecodeOGG(FILE* file, SoundSink& sink);

// A sink that gives a malloc block, which Take hands over (the caller frees).
class MallocSoundSink final : public SoundSink {
public:
    MallocSoundSink() = default;
    MallocSoundSink(const MallocSoundSink&) = delete;
    MallocSoundSink& operator=(const MallocSoundSink&) = delete;
    ~MallocSoundSink();
    unsigned char* Room(const SoundShape& shape) override;
    // The block and its shape; the sink holds nothing afterwards.
    unsigned char* Take(int* length, int* channels, int* bytesPerSample, int* rate);

private:
    unsigned char* block = nullptr;
    SoundShape shape;
};
