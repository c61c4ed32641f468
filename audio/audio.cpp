/*
 * Forwards the game's sound calls to the one device held in device, turning resource names into
 * file paths with data::FixDataPath on the way. Each call checks for a device first, so before
 * SetAudioDevice they do nothing or return null or -1.
 */
#include "audio/audio.h"

#include "host/data.h"

namespace audio {

// Not owned here: ReleaseDelegate deletes the device and clears this pointer.
AudioDevice* device = nullptr;

void InitModule() { device = nullptr; }
void SetAudioDevice(AudioDevice* newDevice) { device = newDevice; }

std::shared_ptr<Sound> LoadSound(const String& path) {
    if (!device) return nullptr;
    std::shared_ptr<gxtkSample> sample = device->LoadSample(data::FixDataPath(path));
    // The device returns null when the file cannot be decoded.
    if (!sample) return nullptr;
    return std::make_shared<Sound>(std::move(sample));
}

void PlaySound(const std::shared_ptr<Sound>& sound, int channel, int flags) {
    // A default-built Sound has no sample and stays silent.
    if (!device || !sound || !sound->sample) return;
    device->PlaySample(sound->sample, channel, flags);
}

void StopChannel(int channel) {
    if (device) device->StopChannel(channel);
}

void SetChannelVolume(int channel, float volume) {
    if (device) device->SetVolume(channel, volume);
}

void SetChannelPan(int channel, float pan) {
    if (device) device->SetPan(channel, pan);
}

void SetChannelRate(int channel, float rate) {
    if (device) device->SetRate(channel, rate);
}

int PlayMusic(const String& path, int flags) {
    // -1 is also what the device returns when the music fails.
    if (!device) return -1;
    return device->PlayMusic(data::FixDataPath(path), flags);
}

void StopMusic() {
    if (device) device->StopMusic();
}

void PauseMusic() {
    if (device) device->PauseMusic();
}

void ResumeMusic() {
    if (device) device->ResumeMusic();
}

void SetMusicVolume(float volume) {
    if (device) device->SetMusicVolume(volume);
}

}  // namespace audio
