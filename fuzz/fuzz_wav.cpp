// libFuzzer harness for DecodeWAV: any bytes as a WAVE file.
//
// fuzz-sources: formats/wav_decode.cpp formats/sound_decode.cpp
#include "formats/sound_decode.h"
#include "fuzz/sound_decoder_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzSoundDecoder(DecodeWAV, data, size);
}
