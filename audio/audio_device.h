// What the game plays sounds on: 33 numbered channels, 0 ... 31 for effects
// and 32 for the music. Two devices implement it: OpenAL's
// (audio/openal/gxtk_audio.h, the only code that links a sound library) and
// the silent one (audio/silent_audio.h).
//
//   AudioDevice* audio = opening->TakeDevice();   // the real device, opened ahead
//   std::shared_ptr<gxtkSample> boom = audio->LoadSample(u"tarvik://data/sfx/004.wav");
//   audio->PlaySample(boom, 3, 0);                // channel 3, once (flags != 0 loops)
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/qvstring.h"

// One decoded sound: a buffer name of the device that made it (0 for none, or
// once discarded).
class gxtkSample {
public:
    gxtkSample() = default;
    explicit gxtkSample(uint32_t buffer);  // adopts a buffer made elsewhere; the game never does
    virtual ~gxtkSample();
    gxtkSample(const gxtkSample&) = delete;
    gxtkSample& operator=(const gxtkSample&) = delete;

    void SetBuffer(uint32_t newBuffer);
    // Hands the buffer to the device's discarded list; it is deleted at a later
    // load or play, once no source holds it.
    virtual void Discard();

    uint32_t buffer = 0;

private:
    void QueueBufferForDeletion();

    // The device generation the buffer was made in: a buffer of a device that
    // has since been replaced or closed must not be deleted in another context,
    // where the same name may belong to a live buffer.
    uint32_t generation = 0;
};

class AudioDevice {
public:
    static constexpr int kChannelCount = 33;
    static constexpr int kMusicChannel = 32;

    static std::vector<uint32_t> discarded;  // buffer names waiting to be deleted
    static uint32_t generation;              // bumped whenever a device with buffers opens or closes

    AudioDevice() = default;
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Pause what is playing while the game is suspended; Resume restarts
    // exactly those, leaving channels the game itself paused alone.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;

    // Null when the file cannot be decoded. The path is used unchanged.
    virtual std::shared_ptr<gxtkSample> LoadSample(const String& path) = 0;
    virtual bool LoadSample__UNSAFE__(gxtkSample& sample, const String& path) = 0;

    // 0, or -1 when no source can be had (the channel is left as it was).
    virtual int PlaySample(const std::shared_ptr<gxtkSample>& sample, int channel, int flags) = 0;
    virtual void StopChannel(int channel) = 0;
    virtual void PauseChannel(int channel) = 0;
    virtual void ResumeChannel(int channel) = 0;
    virtual int ChannelState(int channel) = 0;  // 0 stopped, 1 playing, 2 paused
    // Settings stay on the channel for later plays.
    virtual void SetVolume(int channel, float volume) = 0;
    virtual void SetPan(int channel, float pan) = 0;  // radians: 0 ahead, pi/2 right
    virtual void SetRate(int channel, float rate) = 0;

    // 0, or -1 when the file cannot be decoded or played (the old music is
    // stopped either way).
    virtual int PlayMusic(const String& path, int flags) = 0;
    virtual void StopMusic() = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual int MusicState() = 0;
    virtual void SetMusicVolume(float volume) = 0;
};

// A real device on its way: opening the sound system is slow, so it may run
// ahead on a thread of its own (while the window opens); TakeDevice waits for
// it and makes the device. Dropped untaken, it closes what it opened.
class AudioOpening {
public:
    virtual ~AudioOpening() = default;
    virtual AudioDevice* TakeDevice() = 0;
};
