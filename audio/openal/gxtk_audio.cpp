#include "audio/openal/gxtk_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "host/qv.h"
#include "host/qvgame.h"
#include "host/tasks.h"

gxtkAudio* gxtkAudio::audio = nullptr;

namespace {

// Room for this many pending buffers is made up front, so that a sample
// released while a sound starts does not allocate on the way.
constexpr size_t kDiscardedReserve = 64;

// AL_STOPPED when OpenAL cannot say (no context, no source): a channel whose
// source is gone has nothing playing.
ALint SourceState(uint32_t source) {
    ALint state = AL_STOPPED;
    if (source != 0) alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

ALenum BufferFormat(int bytesPerSample, int channels) {
    if (bytesPerSample == 1 && channels == 1) return AL_FORMAT_MONO8;
    if (bytesPerSample == 1 && channels == 2) return AL_FORMAT_STEREO8;
    if (bytesPerSample == 2 && channels == 1) return AL_FORMAT_MONO16;
    if (bytesPerSample == 2 && channels == 2) return AL_FORMAT_STEREO16;
    return 0;  // OpenAL refuses it; the sample stays silent
}

// OpenAL Soft's buffer mapping ("AL_SOFT_map_buffer", "AL_SOFTX_map_buffer"
// in 1.19): a buffer's storage is made first and the sound is decoded
// straight into it, so a long tune is never held twice, once decoded and once
// copied by alBufferData. Mapped for reading too, so that it can be checked.
using MapBits = unsigned int;  // ALbitfieldSOFT, which the packaged headers lack
using BufferStorageFunction = void(*)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei, MapBits);
using MapBufferFunction = void*(*)(ALuint, ALsizei, ALsizei, MapBits);
using UnmapBufferFunction = void(*)(ALuint);
constexpr MapBits kMapReadBit = 0x1;
constexpr MapBits kMapWriteBit = 0x2;

struct BufferMapping {
    BufferStorageFunction storage = nullptr;
    MapBufferFunction map = nullptr;
    UnmapBufferFunction unmap = nullptr;
};

BufferMapping FindBufferMapping() {
    if (!alIsExtensionPresent("AL_SOFT_map_buffer") && !alIsExtensionPresent("AL_SOFTX_map_buffer")) return {};
    BufferMapping mapping;
    mapping.storage = reinterpret_cast<BufferStorageFunction>(alGetProcAddress("alBufferStorageSOFT"));
    mapping.map = reinterpret_cast<MapBufferFunction>(alGetProcAddress("alMapBufferSOFT"));
    mapping.unmap = reinterpret_cast<UnmapBufferFunction>(alGetProcAddress("alUnmapBufferSOFT"));
    if (!mapping.storage || !mapping.map || !mapping.unmap) return {};
    return mapping;
}

// Where the host decodes a sample: the memory of a mapped buffer, or without
// mapping a malloc block that alBufferData then copies.
class BufferSink final : public SoundSink {
public:
    BufferSink() : mapping(FindBufferMapping()) {}
    BufferSink(const BufferSink&) = delete;
    BufferSink& operator=(const BufferSink&) = delete;
    ~BufferSink() {
        Drop();
        if (buffer != 0) alDeleteBuffers(1, &buffer);
    }

    unsigned char* Room(const SoundShape& newShape) override {
        Drop();
        shape = newShape;
        // Computed wide: a size OpenAL cannot take is refused rather than wrapped.
        if (ByteCount(shape) > INT_MAX) return nullptr;
        if (buffer == 0) alGenBuffers(1, &buffer);
        if (unsigned char* room = MapRoom()) return room;
        block = static_cast<unsigned char*>(malloc(std::max<size_t>(ByteCount(shape), 1)));
        return block;
    }

    // The buffer with the decoded sound in it, which the caller now owns.
    uint32_t Finish() {
        if (mapped) {
            mapping.unmap(buffer);
            mapped = false;
        } else {
            alBufferData(buffer, Format(), block, Size(), shape.rate);
            Drop();
        }
        return std::exchange(buffer, 0);
    }

private:
    ALenum Format() const { return BufferFormat(shape.bytesPerSample, shape.channels); }
    ALsizei Size() const { return static_cast<ALsizei>(ByteCount(shape)); }

    unsigned char* MapRoom() {
        if (!mapping.storage || Size() == 0 || Format() == 0) return nullptr;
        alGetError();  // an older error must not look like this one's
        mapping.storage(buffer, Format(), nullptr, Size(), shape.rate, kMapReadBit | kMapWriteBit);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        auto* room = static_cast<unsigned char*>(mapping.map(buffer, 0, Size(), kMapReadBit | kMapWriteBit));
        mapped = room != nullptr;
        return room;
    }

    void Drop() {
        if (mapped) mapping.unmap(buffer);
        mapped = false;
        free(block);
        block = nullptr;
    }

    const BufferMapping mapping;
    SoundShape shape;
    ALuint buffer = 0;
    bool mapped = false;
    unsigned char* block = nullptr;
};

}  // namespace

// --- gxtkChannel --------------------------------------------------------------

uint32_t gxtkChannel::AL_Source() {
    if (source != 0) return source;
    alGetError();
    ALuint made = 0;
    alGenSources(1, &made);
    if (alGetError() == AL_NO_ERROR && made != 0) return source = made;

    gxtkAudio* owner = gxtkAudio::audio;
    if (!owner) return 0;
    for (int i = 0; i < gxtkAudio::kMusicChannel; ++i) {
        gxtkChannel& other = owner->channels[i];
        if (other.source == 0 || owner->ChannelState(i) != 0) continue;
        source = other.source;
        other.source = 0;
        break;
    }
    return source;
}

// --- FlushDiscarded -----------------------------------------------------------

void FlushDiscarded() {
    std::vector<uint32_t>& pending = gxtkAudio::discarded;
    if (pending.empty()) return;
    if (gxtkAudio* owner = gxtkAudio::audio) {
        for (gxtkChannel& channel : owner->channels) {
            if (channel.state != 0 && SourceState(channel.source) == AL_STOPPED) {
                alSourcei(channel.source, AL_BUFFER, 0);
            }
        }
    }
    // Compacted in place: the buffers OpenAL will not delete yet (still
    // attached somewhere) stay for the next flush.
    size_t kept = 0;
    for (uint32_t buffer : pending) {
        alGetError();  // an older error must not look like this delete's
        alDeleteBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) pending[kept++] = buffer;
    }
    pending.resize(kept);
}

// --- gxtkAudio: start-up and shutdown -----------------------------------------

gxtkAudio::OpenedOpenAl gxtkAudio::OpenOpenAl() {
    ALCdevice* alDevice = alcOpenDevice(nullptr);
    if (!alDevice) alDevice = alcOpenDevice("Generic Hardware");
    if (!alDevice) alDevice = alcOpenDevice("Generic Software");
    OpenedOpenAl opened;
    opened.device = alDevice;
    if (alDevice) opened.context = alcCreateContext(alDevice, nullptr);
    return opened;
}

void gxtkAudio::CloseOpenAl(OpenedOpenAl opened) {
    if (opened.context) alcDestroyContext(static_cast<ALCcontext*>(opened.context));
    if (opened.device) alcCloseDevice(static_cast<ALCdevice*>(opened.device));
}

namespace {

class OpenAlOpening : public AudioOpening {
public:
    OpenAlOpening() : opened(tasks::Start(gxtkAudio::OpenOpenAl)) {}
    // Opened ahead, but no game came to take it (left undone if it waited
    // for a thread that could not start).
    ~OpenAlOpening() override {
        if (auto left = opened.TakeIfStarted()) gxtkAudio::CloseOpenAl(*left);
    }
    AudioDevice* TakeDevice() override { return new gxtkAudio(opened.Take()); }

private:
    tasks::Task<gxtkAudio::OpenedOpenAl> opened;
};

}  // namespace

std::unique_ptr<AudioOpening> StartOpeningOpenAl() { return std::make_unique<OpenAlOpening>(); }

gxtkAudio::gxtkAudio() : gxtkAudio(OpenOpenAl()) {}

gxtkAudio::gxtkAudio(OpenedOpenAl opened) {
    audio = this;
    ++generation;
    discarded.reserve(kDiscardedReserve);
    device = opened.device;
    context = opened.context;
    qvPrint(u"opening openal device");
    if (!device) {
        qvPrint(u"OpenAl error: alcOpenDevice failed");
    } else if (!context) {
        qvPrint(u"OpenAl error: alcCreateContext failed");
    } else if (!alcMakeContextCurrent(static_cast<ALCcontext*>(context))) {
        qvPrint(u"OpenAl error: alcMakeContextCurrent failed");
    }
    alDistanceModel(AL_NONE);
    channels[kMusicChannel].AL_Source();
}

gxtkAudio::~gxtkAudio() {
    auto* alContext = static_cast<ALCcontext*>(context);
    ALCcontext* previous = alcGetCurrentContext();
    if (alContext && previous != alContext) alcMakeContextCurrent(alContext);
    for (gxtkChannel& channel : channels) {
        if (channel.source != 0) {
            alSourceStop(channel.source);
            alSourcei(channel.source, AL_BUFFER, 0);
            alDeleteSources(1, &channel.source);
        }
        channel = gxtkChannel();  // releasing a sample may queue its buffer
    }
    if (audio == this) {
        // The pending buffers are this device's and nothing holds them now.
        for (uint32_t buffer : discarded) alDeleteBuffers(1, &buffer);
        discarded.clear();
        audio = nullptr;
    }
    ++generation;  // buffers of samples still alive die with the context
    if (alContext) {
        alcMakeContextCurrent(previous != alContext ? previous : nullptr);
        alcDestroyContext(alContext);
    }
    if (device) alcCloseDevice(static_cast<ALCdevice*>(device));
}

// --- gxtkAudio: loading -------------------------------------------------------

std::shared_ptr<gxtkSample> gxtkAudio::LoadSample(const String& path) {
    FlushDiscarded();
    auto sample = std::make_shared<gxtkSample>();
    if (!LoadSample__UNSAFE__(*sample, path)) return nullptr;
    return sample;
}

bool gxtkAudio::LoadSample__UNSAFE__(gxtkSample& sample, const String& path) {
    if (!QvGame::_game) return false;
    BufferSink sink;
    if (!QvGame::_game->LoadAudioInto(path, sink)) return false;
    sample.SetBuffer(sink.Finish());
    qvReturnFreedMemory();  // the decoding's blocks
    return true;
}

// --- gxtkAudio: channels ------------------------------------------------------

gxtkChannel* gxtkAudio::Channel(int channel) {
    if (channel < 0 || channel >= kChannelCount) return nullptr;
    return &channels[channel];
}

int gxtkAudio::PlaySample(const std::shared_ptr<gxtkSample>& sample, int channel, int flags) {
    gxtkChannel* slot = Channel(channel);
    if (!slot || !sample) return -1;
    FlushDiscarded();
    uint32_t source = slot->AL_Source();
    if (source == 0) return -1;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(sample->buffer));
    alSourcei(source, AL_LOOPING, flags != 0 ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    slot->sample = sample;
    slot->flags = flags;
    slot->state = 1;
    return 0;
}

void gxtkAudio::StopChannel(int channel) {
    gxtkChannel* slot = Channel(channel);
    if (!slot || slot->state == 0) return;
    alSourceStop(slot->source);
    slot->state = 0;
}

void gxtkAudio::PauseChannel(int channel) {
    gxtkChannel* slot = Channel(channel);
    if (!slot || slot->state != 1) return;
    if (SourceState(slot->source) == AL_STOPPED) {
        slot->state = 0;  // it had already ended
        return;
    }
    alSourcePause(slot->source);
    slot->state = 2;
}

void gxtkAudio::ResumeChannel(int channel) {
    gxtkChannel* slot = Channel(channel);
    if (!slot || slot->state != 2) return;
    alSourcePlay(slot->source);
    slot->state = 1;
}

int gxtkAudio::ChannelState(int channel) {
    gxtkChannel* slot = Channel(channel);
    if (!slot) return 0;
    if (slot->state == 1 && SourceState(slot->source) == AL_STOPPED) slot->state = 0;
    return slot->state;
}

void gxtkAudio::SetVolume(int channel, float volume) {
    gxtkChannel* slot = Channel(channel);
    if (!slot) return;
    if (uint32_t source = slot->AL_Source()) alSourcef(source, AL_GAIN, volume);
}

void gxtkAudio::SetPan(int channel, float pan) {
    gxtkChannel* slot = Channel(channel);
    if (!slot) return;
    // Distance attenuation is off, so only the direction counts.
    if (uint32_t source = slot->AL_Source()) alSource3f(source, AL_POSITION, std::sin(pan), 0.0f, -std::cos(pan));
}

void gxtkAudio::SetRate(int channel, float rate) {
    gxtkChannel* slot = Channel(channel);
    if (!slot) return;
    if (uint32_t source = slot->AL_Source()) alSourcef(source, AL_PITCH, rate);
}

void gxtkAudio::Suspend() {
    for (gxtkChannel& channel : channels) {
        if (channel.state == 1 && SourceState(channel.source) == AL_PLAYING) alSourcePause(channel.source);
    }
}

void gxtkAudio::Resume() {
    for (gxtkChannel& channel : channels) {
        if (channel.state == 1 && SourceState(channel.source) == AL_PAUSED) alSourcePlay(channel.source);
    }
}

// --- gxtkAudio: music ---------------------------------------------------------

int gxtkAudio::PlayMusic(const String& path, int flags) {
    StopMusic();
    std::shared_ptr<gxtkSample> music = LoadSample(path);
    if (!music) return -1;
    return PlaySample(music, kMusicChannel, flags);
}

void gxtkAudio::StopMusic() { StopChannel(kMusicChannel); }
void gxtkAudio::PauseMusic() { PauseChannel(kMusicChannel); }
void gxtkAudio::ResumeMusic() { ResumeChannel(kMusicChannel); }
int gxtkAudio::MusicState() { return ChannelState(kMusicChannel); }
void gxtkAudio::SetMusicVolume(float volume) { SetVolume(kMusicChannel, volume); }
