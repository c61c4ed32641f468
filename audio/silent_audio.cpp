/*
 * Loading and playing for the silent device: a sample exists only when the running game can decode
 * its file, and playing it succeeds on any valid channel without sound.
 */
#include "audio/silent_audio.h"

#include <cstdlib>

#include "host/qvgame.h"

std::shared_ptr<gxtkSample> SilentAudio::LoadSample(const String& path) {
    auto sample = std::make_shared<gxtkSample>();
    if (!LoadSample__UNSAFE__(*sample, path)) return nullptr;
    return sample;
}

// Decoded and dropped: the sample keeps buffer 0.
bool SilentAudio::LoadSample__UNSAFE__(gxtkSample&, const String& path) {
    // Without a running game there is nothing to decode with, so the load fails.
    if (!QvGame::_game) return false;
    int length = 0, channels = 0, bytesPerSample = 0, rate = 0;
    unsigned char* data = QvGame::_game->LoadAudioData(path, &length, &channels, &bytesPerSample, &rate);
    if (!data) return false;
    free(data);
    return true;
}

int SilentAudio::PlaySample(const std::shared_ptr<gxtkSample>& sample, int channel, int) {
    // Returns 0 as if played, or -1 for a null sample or a channel outside 0 ... kChannelCount -
    // 1.
    return sample && channel >= 0 && channel < kChannelCount ? 0 : -1;
}
