// An audio device that plays nothing and never opens OpenAL, for running the
// game without sound hardware as fast as the machine allows (a headless
// replay). Effects are still decoded, so a sound exists exactly when it would
// on a real device (the game's effect rotation depends on it); tunes are not,
// since nothing the game does depends on them.
//
//   delegate->audio = new SilentAudio();   // before the host starts the game
//
// It is also the device of a game whose platform sets no audio opener
// (application/application.h).
#pragma once

#include "audio/audio_device.h"

class SilentAudio : public AudioDevice {
public:

    void Suspend() override {}
    void Resume() override {}
    std::shared_ptr<gxtkSample> LoadSample(const String& path) override;
    bool LoadSample__UNSAFE__(gxtkSample& sample, const String& path) override;
    int PlaySample(const std::shared_ptr<gxtkSample>& sample, int channel, int flags) override;
    void StopChannel(int) override {}
    void PauseChannel(int) override {}
    void ResumeChannel(int) override {}
    int ChannelState(int) override { return 0; }
    void SetVolume(int, float) override {}
    void SetPan(int, float) override {}
    void SetRate(int, float) override {}
    int PlayMusic(const String&, int) override { return 0; }
    void StopMusic() override {}
    void PauseMusic() override {}
    void ResumeMusic() override {}
    int MusicState() override { return 0; }
    void SetMusicVolume(float) override {}
};
