// The real audio device: OpenAL playback on 33 numbered channels. This
// folder (zentrove_audio_openal) is the only code that links OpenAL; a
// program without it (zentrove-verify) plays on the silent device.
//
//   gxtkAudio* audio = new gxtkAudio();     // opens OpenAL, prints "opening openal device"
//   auto opened = gxtkAudio::OpenOpenAl();  // or opens it ahead, on any thread,
//   gxtkAudio* audio = new gxtkAudio(opened);  // and takes it later
//   SetAudioOpener(StartOpeningOpenAl);     // how the platform gives it to the delegate
//   std::shared_ptr<gxtkSample> boom = audio->LoadSample(u"tarvik://data/sfx/004.wav");
//   audio->PlaySample(boom, 3, 0);          // channel 3, once (flags != 0 loops); -1 if no source
//   audio->SetRate(3, 1.2f);  audio->SetVolume(3, 0.5f);  audio->SetPan(3, 0.3f);
//   audio->ChannelState(3);                 // 0 stopped, 1 playing, 2 paused
//   audio->PlayMusic(u"tarvik://data/sfx/fish.ogg", 1);   // channel 32, looping
//   boom->Discard();                        // its buffer goes once no source holds it
//
// Channels 0 ... 31 carry effects, 32 the music. A sound is one OpenAL buffer
// holding the whole decoded file; playing it only points a source at that
// buffer, so nothing is decoded or allocated while the game runs. Each channel
// makes its source when first used; when OpenAL has none left, it takes the
// source of the lowest-numbered stopped effect channel (never the music's).
// Without an OpenAL device everything fails quietly and playing returns -1.
//
// A channel notices that a one-shot sound has ended only when asked
// (ChannelState, PauseChannel, the search for a free source): OpenAL mixes on
// its own thread and the device merely polls source states.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/audio_device.h"
#include "host/qvstring.h"

// One playback slot of the device.
struct gxtkChannel {
    uint32_t source = 0;                  // OpenAL source, 0 until made or taken
    std::shared_ptr<gxtkSample> sample;   // kept alive while it plays here
    int32_t flags = 0;                    // of the last play: non-zero loops
    int32_t state = 0;                    // 0 stopped, 1 playing, 2 paused

    // The channel's source, made or taken from a stopped effect channel of the
    // current device; 0 when none can be had.
    uint32_t AL_Source();
};

class gxtkAudio : public AudioDevice {
public:
    static gxtkAudio* audio;  // the one device (the last constructed)

    // OpenAL's device and context, opened but not yet made current: the
    // slow part of starting the audio device, which may run on another
    // thread (while the window opens) and be handed to the constructor.
    struct OpenedOpenAl {
        void* device = nullptr;
        void* context = nullptr;
    };
    static OpenedOpenAl OpenOpenAl();
    // Closes what OpenOpenAl opened when no device came to take it.
    static void CloseOpenAl(OpenedOpenAl opened);

    gxtkAudio();
    explicit gxtkAudio(OpenedOpenAl opened);
    // Not part of the game's run (the device lives to the end), but lets tests
    // and tools open and close devices cleanly.
    ~gxtkAudio() override;

    // The device's calls (audio/audio_device.h).
    void Suspend() override;
    void Resume() override;
    std::shared_ptr<gxtkSample> LoadSample(const String& path) override;
    bool LoadSample__UNSAFE__(gxtkSample& sample, const String& path) override;
    int PlaySample(const std::shared_ptr<gxtkSample>& sample, int channel, int flags) override;
    void StopChannel(int channel) override;
    void PauseChannel(int channel) override;
    void ResumeChannel(int channel) override;
    int ChannelState(int channel) override;
    void SetVolume(int channel, float volume) override;  // kept on the channel's source for later plays
    void SetPan(int channel, float pan) override;
    void SetRate(int channel, float rate) override;
    int PlayMusic(const String& path, int flags) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    int MusicState() override;
    void SetMusicVolume(float volume) override;

    // OpenAL's ALCdevice and ALCcontext, opaque here so that OpenAL's headers
    // stay inside audio/openal/. device is null when no OpenAL device could be opened.
    void* device = nullptr;
    void* context = nullptr;
    gxtkChannel channels[kChannelCount];

private:
    // The channel, or null for a number outside 0 ... 32.
    gxtkChannel* Channel(int channel);
};

// Starts opening OpenAL (on a thread of its own where one can start) for a
// gxtkAudio to take: the delegate's way to the real device
// (SetAudioOpener, application/application.h).
std::unique_ptr<AudioOpening> StartOpeningOpenAl();

// Deletes the discarded buffers that no source holds any more; the others
// stay listed for the next try. Runs at the start of every load and play.
void FlushDiscarded();
