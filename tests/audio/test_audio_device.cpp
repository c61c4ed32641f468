// The audio device and module against the real OpenAL Soft on its null
// backend: sounds really play and end, only silently.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "audio/audio.h"
#include "audio/openal/gxtk_audio.h"
#include "host/qvgame.h"
#include "tests/support/audio_fixtures.h"

namespace {

// Starts at -1 so a query that writes nothing is seen as -1, which matches no source state or
// boolean that the tests expect.
ALint SourceInt(uint32_t source, ALenum property) {
    ALint value = -1;
    alGetSourcei(source, property, &value);
    return value;
}

class OpenAlDevice : public testing::Test {
protected:
    void SetUp() override {
        // Swaps in this fixture's host as the global QvGame::_game for the test. TearDown puts the
        // previous pointer back.
        previousHost = QvGame::_game;
        QvGame::_game = &host;
        shortPath = files.Write("short.wav", SineWave(0.03, 1, 22050));
        longPath = files.Write("long.wav", SineWave(0.5, 2, 22050));
        // Captures stdout only around the device's construction, so the first test can check the
        // start-up message exactly.
        testing::internal::CaptureStdout();
        audio = std::make_unique<gxtkAudio>();
        startUpOutput = testing::internal::GetCapturedStdout();
        // A fatal failure here means the test body does not run, so no test touches a device that
        // failed to open.
        ASSERT_NE(audio->device, nullptr) << "OpenAL Soft's null backend did not open";
        shortSound = audio->LoadSample(FromUtf8(shortPath));
        longSound = audio->LoadSample(FromUtf8(longPath));
        ASSERT_TRUE(shortSound && longSound);
    }

    // Samples go first, while the device still exists, because dropping a sample's last reference
    // queues its buffer on gxtkAudio::discarded. The global host pointer is restored last.
    void TearDown() override {
        shortSound.reset();
        longSound.reset();
        audio.reset();
        QvGame::_game = previousHost;
    }

    // Indexes the channel array with no range check. A channel that has never been played or set
    // still has source 0.
    uint32_t Source(int channel) const { return audio->channels[channel].source; }
    struct Settings {
        // The starting values are ones no test expects, so a field OpenAL did not write fails its
        // comparison.
        ALfloat gain = -1, pitch = -1, x = 9, y = 9, z = 9;
    };
    Settings SourceSettings(int channel) const {
        Settings settings;
        alGetSourcef(Source(channel), AL_GAIN, &settings.gain);
        alGetSourcef(Source(channel), AL_PITCH, &settings.pitch);
        alGetSource3f(Source(channel), AL_POSITION, &settings.x, &settings.y, &settings.z);
        return settings;
    }
    ALint AlState(int channel) const { return SourceInt(Source(channel), AL_SOURCE_STATE); }
    // Waits until OpenAL itself has finished the channel's sound, without
    // asking the device (which would notice the end on its own).
    bool WaitUntilOpenAlStopped(int channel) {
        // Polls only OpenAL's own source state. The device's cached channel state stays at 1 until
        // the device is asked.
        return WaitUntil([&] { return AlState(channel) == AL_STOPPED; });
    }

    QvGame host;
    QvGame* previousHost = nullptr;
    ScratchDir files;
    std::string shortPath, longPath;
    std::string startUpOutput;
    std::unique_ptr<gxtkAudio> audio;
    std::shared_ptr<gxtkSample> shortSound, longSound;
};

// Construction prints one line, registers the device in the static gxtkAudio::audio, and makes a
// source only for the music channel. Distance model AL_NONE means the pan positions move the sound
// without attenuating it by distance.
TEST_F(OpenAlDevice, StartsUpWithTheMusicChannelsSourceAndNoDistanceModel) {
    EXPECT_EQ(startUpOutput, "opening openal device\n");
    EXPECT_EQ(gxtkAudio::audio, audio.get());
    EXPECT_NE(Source(gxtkAudio::kMusicChannel), 0u);
    for (int channel = 0; channel < gxtkAudio::kMusicChannel; ++channel) EXPECT_EQ(Source(channel), 0u);
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_NONE);
}

// --- Loading ----------------------------------------------------------------------

struct SampleFile {
    // The buffer properties that OpenAL must report after loading this file.
    const char* name;
    std::string bytes;
    int bufferBytes, bits, channels, rate;
};
// Makes gtest print the file name instead of dumping the file's bytes.
void PrintTo(const SampleFile& f, std::ostream* os) { *os << f.name; }

class LoadedSamples : public OpenAlDevice, public testing::WithParamInterface<SampleFile> {};

// The buffer holds the whole decoded PCM. The stereo 16-bit WAV's 4000-byte data chunk becomes
// 4000 buffer bytes. The mono Ogg tone's 5512 frames at 2 bytes each become 11024 bytes.
TEST_P(LoadedSamples, BecomeOneBufferOfTheWholeSound) {
    const SampleFile& f = GetParam();
    std::shared_ptr<gxtkSample> sample = audio->LoadSample(FromUtf8(files.Write(f.name, f.bytes)));
    ASSERT_TRUE(sample);
    ASSERT_TRUE(alIsBuffer(sample->buffer));
    ALint size = 0, bits = 0, channels = 0, rate = 0;
    alGetBufferi(sample->buffer, AL_SIZE, &size);
    alGetBufferi(sample->buffer, AL_BITS, &bits);
    alGetBufferi(sample->buffer, AL_CHANNELS, &channels);
    alGetBufferi(sample->buffer, AL_FREQUENCY, &rate);
    EXPECT_EQ(size, f.bufferBytes);
    EXPECT_EQ(bits, f.bits);
    EXPECT_EQ(channels, f.channels);
    EXPECT_EQ(rate, f.rate);
}

// Where OpenAL Soft can map buffers, the sound is decoded straight into the
// buffer's memory: it must hold exactly the PCM the host decodes.
TEST_P(LoadedSamples, HoldTheHostsDecodedPcmByteForByte) {
    using MapBuffer = void*(*)(ALuint, ALsizei, ALsizei, unsigned int);
    using UnmapBuffer = void(*)(ALuint);
    // Looks up the buffer-mapping extension at run time. Without it, the test is skipped rather
    // than failed.
    auto map = reinterpret_cast<MapBuffer>(alGetProcAddress("alMapBufferSOFT"));
    auto unmap = reinterpret_cast<UnmapBuffer>(alGetProcAddress("alUnmapBufferSOFT"));
    if (!map || !unmap) GTEST_SKIP() << "this OpenAL cannot map buffers";
    const SampleFile& f = GetParam();
    const String path = FromUtf8(files.Write(f.name, f.bytes));
    std::shared_ptr<gxtkSample> sample = audio->LoadSample(path);
    ASSERT_TRUE(sample);
    int length = 0, channels = 0, bytesPerSample = 0, rate = 0;
    // Decodes the same file independently through the host. The block comes from malloc and is
    // released with free.
    unsigned char* pcm = host.LoadAudioData(path, &length, &channels, &bytesPerSample, &rate);
    ASSERT_NE(pcm, nullptr);
    // Compares only the first bufferBytes, which is the size the parameter expects the buffer to
    // have.
    const std::string decoded(reinterpret_cast<char*>(pcm), static_cast<size_t>(f.bufferBytes));
    free(pcm);
    constexpr unsigned int kMapRead = 0x1;
    const void* held = map(sample->buffer, 0, f.bufferBytes, kMapRead);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(held), static_cast<size_t>(f.bufferBytes)), decoded);
    unmap(sample->buffer);
}

// Test names use the parameter's index, because the file names contain dots that gtest does not
// accept in names.
INSTANTIATE_TEST_SUITE_P(
    OpenAlDevice, LoadedSamples,
    testing::Values(SampleFile{"stereo16.wav", Wave({FmtChunk(2, 44100, 16), Chunk("data", std::string(4000, '\0'))}),
                               4000, 16, 2, 44100},
                    SampleFile{"mono8.wav", Wave({FmtChunk(1, 8000, 8), Chunk("data", std::string(300, '\x80'))}), 300,
                               8, 1, 8000},
                    SampleFile{"tune.ogg", ReadFileBytes(FixturePath("tone-mono-22050.ogg")), 5512 * 2, 16, 1, 22050}),
    [](const testing::TestParamInfo<SampleFile>& info) { return std::to_string(info.index); });

// Three kinds of failure each give null: a file that does not exist, a RIFF header cut short, and
// valid WAV bytes under an .mp3 name, for which no decoder is picked.
TEST_F(OpenAlDevice, UndecodableFilesLoadNothing) {
    EXPECT_EQ(audio->LoadSample(FromUtf8(files.Path("missing.wav"))), nullptr);
    EXPECT_EQ(audio->LoadSample(FromUtf8(files.Write("broken.wav", "RIFF...."))), nullptr);
    EXPECT_EQ(audio->LoadSample(FromUtf8(files.Write("tone.mp3", SineWave(0.01, 1, 8000)))), nullptr);
}

// --- Channels -----------------------------------------------------------------------

TEST_F(OpenAlDevice, OneShotSoundThatEndsIsNoticedAsStopped) {
    // Flag 0 plays once, without looping. ChannelState reports 0 for stopped, 1 for playing and 2
    // for paused.
    ASSERT_EQ(audio->PlaySample(shortSound, 0, 0), 0);
    EXPECT_EQ(audio->ChannelState(0), 1);
    EXPECT_EQ(SourceInt(Source(0), AL_LOOPING), AL_FALSE);
    // Polling ChannelState is what notices the end and writes 0 into the channel's cached state.
    EXPECT_TRUE(WaitUntil([&] { return audio->ChannelState(0) == 0; }));
    EXPECT_EQ(audio->channels[0].state, 0);
}

// The cached state still says playing after OpenAL has stopped. PauseChannel then finds the end
// and records stopped instead of pausing, and ResumeChannel does not restart the sound.
TEST_F(OpenAlDevice, PausingASoundThatEndedLeavesTheChannelStopped) {
    ASSERT_EQ(audio->PlaySample(shortSound, 4, 0), 0);
    ASSERT_TRUE(WaitUntilOpenAlStopped(4));
    EXPECT_EQ(audio->channels[4].state, 1) << "the end is noticed only when asked";
    audio->PauseChannel(4);
    EXPECT_EQ(audio->channels[4].state, 0);
    EXPECT_EQ(AlState(4), AL_STOPPED) << "no pause reached OpenAL";
    audio->ResumeChannel(4);
    EXPECT_EQ(audio->ChannelState(4), 0);
}

// The second call takes over channel 5. The source gets the new buffer, and looping is switched
// off to match flag 0.
TEST_F(OpenAlDevice, NewSoundOnABusyChannelReplacesTheOld) {
    ASSERT_EQ(audio->PlaySample(longSound, 5, 1), 0);
    ASSERT_EQ(audio->PlaySample(shortSound, 5, 0), 0);
    EXPECT_EQ(audio->ChannelState(5), 1);
    EXPECT_EQ(audio->channels[5].sample, shortSound);
    EXPECT_EQ(SourceInt(Source(5), AL_BUFFER), static_cast<ALint>(shortSound->buffer));
    EXPECT_EQ(SourceInt(Source(5), AL_LOOPING), AL_FALSE);
}

// Flag 1 sets AL_LOOPING. Each call changes the device's state and OpenAL's source state together.
TEST_F(OpenAlDevice, PauseResumeAndStop) {
    ASSERT_EQ(audio->PlaySample(longSound, 7, 1), 0);
    EXPECT_EQ(SourceInt(Source(7), AL_LOOPING), AL_TRUE);
    audio->PauseChannel(7);
    EXPECT_EQ(audio->ChannelState(7), 2);
    EXPECT_EQ(AlState(7), AL_PAUSED);
    audio->ResumeChannel(7);
    EXPECT_EQ(audio->ChannelState(7), 1);
    EXPECT_EQ(AlState(7), AL_PLAYING);
    audio->StopChannel(7);
    EXPECT_EQ(audio->ChannelState(7), 0);
    EXPECT_EQ(AlState(7), AL_STOPPED);
}

// Setting volume, rate or pan on an unused channel creates its source, and PlaySample keeps those
// values.
TEST_F(OpenAlDevice, SettingsStayOnTheChannelsSourceAcrossPlays) {
    audio->SetVolume(3, 0.25f);
    audio->SetRate(3, 1.5f);
    audio->SetPan(3, 0.0f);
    ASSERT_NE(Source(3), 0u) << "a setting makes the channel's source";
    ASSERT_EQ(audio->PlaySample(shortSound, 3, 0), 0);
    Settings played = SourceSettings(3);
    EXPECT_FLOAT_EQ(played.gain, 0.25f);
    EXPECT_FLOAT_EQ(played.pitch, 1.5f);
    // The pan is an angle on the unit circle: the position is (sin pan, 0, -cos pan). Pan 0 gives
    // (0, 0, -1).
    EXPECT_FLOAT_EQ(played.x, 0.0f);  // straight ahead
    EXPECT_FLOAT_EQ(played.y, 0.0f);
    EXPECT_FLOAT_EQ(played.z, -1.0f);

    // For pi/2, x is 1. z is only near 0, because cos of the float value of pi/2 is not exactly
    // zero.
    audio->SetPan(3, static_cast<float>(M_PI / 2));  // fully right
    Settings right = SourceSettings(3);
    EXPECT_FLOAT_EQ(right.x, 1.0f);
    EXPECT_NEAR(right.z, 0.0f, 1e-6);
}

// Channels -1 and kChannelCount, and a null sample, each return -1. Other calls on bad channels do
// nothing, and the null play on channel 0 leaves no source behind.
TEST_F(OpenAlDevice, ChannelsOutsideTheRangeAndNullSamplesAreRefusedQuietly) {
    EXPECT_EQ(audio->PlaySample(shortSound, -1, 0), -1);
    EXPECT_EQ(audio->PlaySample(shortSound, gxtkAudio::kChannelCount, 0), -1);
    EXPECT_EQ(audio->PlaySample(nullptr, 0, 0), -1);
    EXPECT_EQ(audio->ChannelState(99), 0);
    audio->SetVolume(99, 1.0f);
    audio->StopChannel(-5);
    EXPECT_EQ(Source(0), 0u);
}

// --- Music ------------------------------------------------------------------------

TEST_F(OpenAlDevice, MusicPlaysOnChannel32AndAMissingFileStopsTheOld) {
    // Music plays on its own source at index 32. The looping flag and the 0/1/2 state codes work
    // as they do for channels.
    ASSERT_EQ(audio->PlayMusic(FromUtf8(FixturePath("tone-stereo-44100.ogg")), 1), 0);
    EXPECT_EQ(audio->MusicState(), 1);
    EXPECT_EQ(SourceInt(Source(32), AL_LOOPING), AL_TRUE);
    audio->SetMusicVolume(0.4f);
    EXPECT_FLOAT_EQ(SourceSettings(32).gain, 0.4f);
    audio->PauseMusic();
    EXPECT_EQ(audio->MusicState(), 2);
    audio->ResumeMusic();
    EXPECT_EQ(audio->MusicState(), 1);

    // A music file that cannot be loaded returns -1, but the music that was playing is still
    // stopped.
    EXPECT_EQ(audio->PlayMusic(FromUtf8(files.Path("missing.ogg")), 1), -1);
    EXPECT_EQ(audio->MusicState(), 0);
    EXPECT_EQ(AlState(32), AL_STOPPED);
}

// --- Suspend and resume ------------------------------------------------------------

TEST_F(OpenAlDevice, ChannelsTheGamePausedStayPausedAcrossSuspendAndResume) {
    // Suspend pauses every source in OpenAL but not the game's view, so ChannelState still reports
    // 1. Resume restarts only what the game had playing, so channel 1 stays paused.
    ASSERT_EQ(audio->PlaySample(longSound, 0, 1), 0);
    ASSERT_EQ(audio->PlaySample(longSound, 1, 1), 0);
    audio->PauseChannel(1);
    audio->Suspend();
    EXPECT_EQ(AlState(0), AL_PAUSED);
    EXPECT_EQ(audio->ChannelState(0), 1);
    EXPECT_EQ(AlState(1), AL_PAUSED);
    audio->Resume();
    EXPECT_EQ(AlState(0), AL_PLAYING);
    EXPECT_EQ(AlState(1), AL_PAUSED);
    EXPECT_EQ(audio->ChannelState(1), 2);
}

// --- Discarded buffers ---------------------------------------------------------------

TEST_F(OpenAlDevice, DiscardedBufferIsDeletedOnceNoSourceHoldsIt) {
    // Discarding clears the sample's buffer name and queues the name for deletion.
    ASSERT_EQ(audio->PlaySample(shortSound, 0, 0), 0);
    const uint32_t buffer = shortSound->buffer;
    shortSound->Discard();
    EXPECT_EQ(shortSound->buffer, 0u);
    EXPECT_EQ(gxtkAudio::discarded, std::vector<uint32_t>{buffer});

    // A flush keeps any queued buffer that a source still holds, so the name stays queued.
    FlushDiscarded();  // still playing on channel 0
    EXPECT_TRUE(alIsBuffer(buffer));
    EXPECT_EQ(gxtkAudio::discarded, std::vector<uint32_t>{buffer});

    // Once OpenAL has stopped channel 0, the next PlaySample flushes before playing. The buffer is
    // deleted and the queue is emptied.
    ASSERT_TRUE(WaitUntilOpenAlStopped(0));
    ASSERT_EQ(audio->PlaySample(longSound, 1, 0), 0);  // plays flush first
    EXPECT_FALSE(alIsBuffer(buffer));
    EXPECT_TRUE(gxtkAudio::discarded.empty());
    EXPECT_EQ(audio->ChannelState(0), 0);
}

// Dropping the last shared_ptr discards the sample in the same way Discard does.
TEST_F(OpenAlDevice, ReleasingTheLastReferenceDiscardsTheSample) {
    const uint32_t buffer = longSound->buffer;
    longSound.reset();
    EXPECT_EQ(gxtkAudio::discarded, std::vector<uint32_t>{buffer});
    std::shared_ptr<gxtkSample> reloaded = audio->LoadSample(FromUtf8(shortPath));  // loads flush first
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(gxtkAudio::discarded.empty());
    // OpenAL may hand the deleted name out again, so getting the same name back also counts as a
    // pass.
    EXPECT_TRUE(!alIsBuffer(buffer) || reloaded->buffer == buffer) << "OpenAL may give the name out again";
}

// --- The audio module ----------------------------------------------------------------

class AudioModule : public OpenAlDevice {
protected:
    // Points the audio module at this fixture's device.
    void SetUp() override {
        OpenAlDevice::SetUp();
        audio::SetAudioDevice(audio.get());
    }
    void TearDown() override {
        // Resets the module to having no device before the base class destroys the device.
        audio::InitModule();
        OpenAlDevice::TearDown();
    }
};

// Settings and play calls made through the module reach the device's channel 9 and its source. The
// module's Sound wraps the device's sample.
TEST_F(AudioModule, DrivesTheDevice) {
    std::shared_ptr<Sound> sound = audio::LoadSound(FromUtf8(longPath));
    ASSERT_TRUE(sound && sound->sample);
    audio::SetChannelVolume(9, 0.5f);
    audio::SetChannelRate(9, 0.7f);
    audio::SetChannelPan(9, static_cast<float>(M_PI / 2));
    audio::PlaySound(sound, 9, 1);
    EXPECT_EQ(audio->ChannelState(9), 1);
    EXPECT_EQ(audio->channels[9].sample, sound->sample);
    Settings settings = SourceSettings(9);
    EXPECT_FLOAT_EQ(settings.gain, 0.5f);
    EXPECT_FLOAT_EQ(settings.pitch, 0.7f);
    EXPECT_FLOAT_EQ(settings.x, 1.0f);
    audio::StopChannel(9);
    EXPECT_EQ(audio->ChannelState(9), 0);

    EXPECT_EQ(audio::PlayMusic(FromUtf8(FixturePath("tone-mono-22050.ogg")), 1), 0);
    audio::SetMusicVolume(0.7f);
    EXPECT_FLOAT_EQ(SourceSettings(32).gain, 0.7f);
    audio::PauseMusic();
    EXPECT_EQ(audio->MusicState(), 2);
    audio::ResumeMusic();
    EXPECT_EQ(audio->MusicState(), 1);
    audio::StopMusic();
    EXPECT_EQ(audio->MusicState(), 0);
}

// A null Sound and a Sound with no sample are both ignored, and no source is created for the
// channel.
TEST_F(AudioModule, MissingSoundsAreNullAndPlayNothing) {
    EXPECT_EQ(audio::LoadSound(FromUtf8(files.Path("missing.wav"))), nullptr);
    EXPECT_EQ(audio::PlayMusic(FromUtf8(files.Path("missing.ogg")), 1), -1);
    audio::PlaySound(nullptr, 2, 0);
    audio::PlaySound(std::make_shared<Sound>(), 2, 0);
    EXPECT_EQ(audio->ChannelState(2), 0);
    EXPECT_EQ(Source(2), 0u);
}

// After InitModule the module has no device. Loads give null, PlayMusic gives -1, and every other
// call does nothing.
TEST(AudioModuleWithoutDevice, EveryCallIsQuiet) {
    audio::InitModule();
    EXPECT_EQ(audio::LoadSound(u"sfx/004.wav"), nullptr);
    EXPECT_EQ(audio::PlayMusic(u"sfx/fish.ogg", 1), -1);
    audio::PlaySound(std::make_shared<Sound>(), 0, 0);
    audio::StopChannel(0);
    audio::SetChannelVolume(0, 1.0f);
    audio::SetChannelPan(0, 1.0f);
    audio::SetChannelRate(0, 1.0f);
    audio::StopMusic();
    audio::PauseMusic();
    audio::ResumeMusic();
    audio::SetMusicVolume(1.0f);
}

// Everything a tick may do with sound, including making the channels' sources
// and flushing a pending buffer: no C++ allocation happens (OpenAL Soft's own
// C allocations are not watched).
TEST_F(AudioModule, PlayingAllocatesNothing) {
    // Everything that allocates, the loads and starting the music, happens before the probe is
    // created.
    std::shared_ptr<Sound> zap = audio::LoadSound(FromUtf8(shortPath));
    std::shared_ptr<Sound> loop = audio::LoadSound(FromUtf8(longPath));
    ASSERT_TRUE(zap && loop);
    ASSERT_EQ(audio::PlayMusic(FromUtf8(longPath), 1), 0);
    // Channel 20 holds a buffer that is discarded but still playing. StopChannel(20) in the first
    // round releases it, so that buffer's flush happens while the probe watches.
    ASSERT_EQ(audio->PlaySample(longSound, 20, 1), 0);
    longSound->Discard();  // pending while channel 20 plays it

    // The probe counts C++ allocations from here until Made is called.
    AllocationProbe probe;
    for (int round = 0; round < 3; ++round) {
        for (int channel = 0; channel < 24; ++channel) {
            audio::StopChannel(channel);
            // Odd channels play the short sound and even channels the long one. In the first round
            // most of these channels get their sources made here.
            audio::PlaySound(channel % 2 ? zap : loop, channel, 0);
            audio::SetChannelRate(channel, 1.2f);
            audio::SetChannelVolume(channel, 0.75f);
            audio::SetChannelPan(channel, 0.0f);
            audio->ChannelState(channel);
        }
        audio::PauseMusic();
        audio::ResumeMusic();
        audio::SetMusicVolume(0.4f);
        audio->Suspend();
        audio->Resume();
    }
    EXPECT_EQ(probe.Made(), 0);
}

}  // namespace
