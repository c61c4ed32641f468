// DecodeOGG on small tones made by tools/make_audio_fixtures.py, and the host's
// LoadAudioData choosing the decoder by the file name's extension.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/sound_decode.h"
#include "host/qvgame.h"
#include "tests/support/audio_fixtures.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace {

struct Pcm {
    unsigned char* block = nullptr;
    int length = -7, channels = -7, bytesPerSample = -7, rate = -7;  // -7: not written

    ~Pcm() { free(block); }
    // The largest magnitude of the 16-bit samples of one channel.
    int Peak(int channel) const {
        int peak = 0;
        auto* samples = reinterpret_cast<const int16_t*>(block);
        for (int i = 0; i < length; ++i) peak = std::max(peak, std::abs(int{samples[i * channels + channel]}));
        return peak;
    }
};

// Stands for the comment length that fills the header's room exactly.
constexpr uint32_t kWholeRoom = 0xFEEDF00D;

void DecodeOgg(const std::string& bytes, Pcm* out) {
    FilePtr file = FileWithBytes(bytes);
    ASSERT_TRUE(file);
    MallocSoundSink sink;
    if (DecodeOGG(file.get(), sink)) out->block = sink.Take(&out->length, &out->channels, &out->bytesPerSample, &out->rate);
}

struct OggFixture {
    const char* file;
    int channels, rate, length;
};

void PrintTo(const OggFixture& f, std::ostream* os) { *os << f.file; }

class OggFixtures : public testing::TestWithParam<OggFixture> {};

TEST_P(OggFixtures, DecodeToTheirLayoutAndLength) {
    const OggFixture& f = GetParam();
    Pcm out;
    DecodeOgg(ReadFileBytes(FixturePath(f.file)), &out);
    ASSERT_NE(out.block, nullptr);
    EXPECT_EQ(out.channels, f.channels);
    EXPECT_EQ(out.rate, f.rate);
    EXPECT_EQ(out.length, f.length);
    EXPECT_EQ(out.bytesPerSample, 2);
    // The tones are sines of amplitude 0.5: lossy, but nowhere near silence or clipping.
    for (int c = 0; c < out.channels; ++c) {
        EXPECT_GT(out.Peak(c), 12000) << "channel " << c;
        EXPECT_LT(out.Peak(c), 22000) << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(DecodeOGG, OggFixtures,
                         testing::Values(OggFixture{"tone-stereo-44100.ogg", 2, 44100, 44100},
                                         OggFixture{"tone-mono-22050.ogg", 1, 22050, 5512}));

TEST(DecodeOGG, DamagedStreamsGiveNull) {
    const std::string good = ReadFileBytes(FixturePath("tone-mono-22050.ogg"));
    ASSERT_GT(good.size(), 200u);
    std::string noVorbisHeader = good;
    std::fill(noVorbisHeader.begin() + 28, noVorbisHeader.begin() + 58, '\0');  // the identification packet
    std::string notOgg = good;
    notOgg.replace(0, 4, "RIFF");
    const std::string damaged[] = {"", good.substr(0, 27), good.substr(0, 100), noVorbisHeader, notOgg,
                                   SineWave(0.01, 1, 8000)};
    for (const std::string& bytes : damaged) {
        Pcm out;
        DecodeOgg(bytes, &out);
        EXPECT_EQ(out.block, nullptr) << bytes.size() << " bytes";
        EXPECT_EQ(out.length, -7);
    }
}

// The fixture with its comment header rewritten in place: the given 32-bit
// fields (vendor length, comment count, comment lengths ...) from the vendor
// length on, zero bytes after them up to the framing bit. The page's checksum
// goes stale, which neither the pre-check nor stb_vorbis reads.
std::string WithCommentFields(const std::string& ogg, const std::vector<uint32_t>& fields) {
    const size_t header = ogg.find(std::string("\x03vorbis", 7));
    if (header == std::string::npos || ogg.size() < header + 11) return "";
    uint32_t vendorLength = 0;
    memcpy(&vendorLength, ogg.data() + header + 7, 4);
    const size_t room = 4 + vendorLength + 4;  // vendor length, vendor, comment count
    std::string body;
    for (uint32_t field : fields) body.append(reinterpret_cast<const char*>(&field), 4);
    body.resize(room, '\0');
    return std::string(ogg).replace(header + 7, room, body);
}

struct CommentHeader {
    const char* name;
    std::vector<uint32_t> fields;
    bool decodes;
};
void PrintTo(const CommentHeader& c, std::ostream* os) { *os << c.name; }

class CommentHeaders : public testing::TestWithParam<CommentHeader> {};

// stb_vorbis sizes its blocks from these lengths with int arithmetic that
// wraps: a length of 2^31 - 1 asks malloc for 2^64 - 2^31 bytes, and a count
// of 2^29 + 1 gets an 8-byte block that the comments are written past (the
// fuzzers' seed comment-count-wraps.ogg shows that one under AddressSanitizer).
// Lengths that do not fit the packet are refused before stb_vorbis reads them.
TEST_P(CommentHeaders, LengthsMustFitThePacket) {
    const std::string good = ReadFileBytes(FixturePath("tone-mono-22050.ogg"));
    uint32_t vendorLength = 0;
    memcpy(&vendorLength, good.data() + good.find(std::string("\x03vorbis", 7)) + 7, 4);
    std::vector<uint32_t> fields = GetParam().fields;
    for (uint32_t& field : fields) field = field == kWholeRoom ? vendorLength - 4 : field;
    const std::string ogg = WithCommentFields(good, fields);
    MallocProbe probe;
    Pcm out;
    DecodeOgg(ogg, &out);
    EXPECT_EQ(out.block != nullptr, GetParam().decodes);
    EXPECT_LT(probe.Largest(), size_t{64} << 20) << "no wrapped size reached malloc";
}

INSTANTIATE_TEST_SUITE_P(
    DecodeOGG, CommentHeaders,
    testing::Values(CommentHeader{"OneCommentFillingTheRoom", {0, 1, kWholeRoom}, true},
                    CommentHeader{"CountThatWrapsTheBlockSize", {0, 0x20000001}, false},
                    CommentHeader{"CountBeyondThePacket", {0, 14}, false},
                    CommentHeader{"VendorLengthOfMinusOne", {0xFFFFFFFF}, false},
                    CommentHeader{"VendorBeyondThePacket", {0x7FFFFFFF}, false},
                    CommentHeader{"CommentBeyondThePacket", {0, 1, 0x7FFFFFFF}, false}),
    [](const testing::TestParamInfo<CommentHeader>& info) { return std::string(info.param.name); });

// The fixture with its first codebook declaring the most entries the 24-bit
// field holds (16,777,215). stb_vorbis would take a 16 MB table for their
// code lengths and read them one by one from a packet that holds a few
// hundred bytes; its memory for a stream is one bounded block, so the stream
// is refused at once. Under LeakSanitizer this also shows that nothing of a
// refused setup header stays behind.
TEST(DecodeOGG, CodebookLargerThanTheDecoderMemoryIsRefused) {
    std::string ogg = ReadFileBytes(FixturePath("tone-mono-22050.ogg"));
    const size_t setup = ogg.find(std::string("\x05vorbis", 7));
    ASSERT_NE(setup, std::string::npos);
    ASSERT_EQ(ogg.substr(setup + 8, 3), "BCV") << "the first codebook's sync pattern";
    ogg.replace(setup + 13, 3, "\xFF\xFF\xFF");  // the entry count, after 16 bits of dimensions
    MallocProbe probe;
    Pcm out;
    DecodeOgg(ogg, &out);
    EXPECT_EQ(out.block, nullptr);
    EXPECT_LT(probe.Largest(), size_t{8} << 20);
}

// --- LoadAudioData ------------------------------------------------------------

struct NamedFile {
    const char* name;
    const char* content;  // "wav", "ogg" or "none" (not written)
    bool decodes;
    int rate;
};

void PrintTo(const NamedFile& f, std::ostream* os) { *os << f.name << " holding " << f.content; }

class AudioDataByExtension : public testing::TestWithParam<NamedFile> {};

TEST_P(AudioDataByExtension, PicksTheDecoderByCaseInsensitiveExtension) {
    const NamedFile& f = GetParam();
    ScratchDir dir;
    std::string content = std::string(f.content) == "wav"   ? SineWave(0.05, 1, 11025)
                          : std::string(f.content) == "ogg" ? ReadFileBytes(FixturePath("tone-mono-22050.ogg"))
                                                            : "";
    std::string path = std::string(f.content) == "none" ? dir.Path(f.name) : dir.Write(f.name, content);
    QvGame host;
    int length = -7, channels = -7, bytesPerSample = -7, rate = -7;
    unsigned char* pcm = host.LoadAudioData(FromUtf8(path), &length, &channels, &bytesPerSample, &rate);
    EXPECT_EQ(pcm != nullptr, f.decodes);
    if (f.decodes) {
        EXPECT_EQ(rate, f.rate);
    }
    free(pcm);
}

INSTANTIATE_TEST_SUITE_P(LoadAudioData, AudioDataByExtension,
                         testing::Values(NamedFile{"boom.wav", "wav", true, 11025},
                                         NamedFile{"BOOM.WAV", "wav", true, 11025},
                                         NamedFile{"tune.ogg", "ogg", true, 22050},
                                         NamedFile{"tune.OgG", "ogg", true, 22050},
                                         NamedFile{"boom.ogg", "wav", false, 0},   // content decides nothing
                                         NamedFile{"boom.mp3", "wav", false, 0},
                                         NamedFile{"wav", "wav", false, 0},
                                         NamedFile{"missing.wav", "none", false, 0}),
                         [](const testing::TestParamInfo<NamedFile>& info) {
                             std::string name;
                             for (char c : std::string(info.param.name)) name += isalnum(c) ? c : '_';
                             return name + "_" + info.param.content;
                         });

// --- The length a stream states --------------------------------------------------

// The CRC of an Ogg page: polynomial 0x04C11DB7, not reflected, computed with
// the page's own CRC field zeroed.
uint32_t OggPageCrc(const std::string& page) {
    uint32_t crc = 0;
    for (unsigned char byte : page) {
        crc ^= uint32_t{byte} << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? crc << 1 ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// The stream with the granule position of its last page, which is the length
// in frames the stream states, set to frames.
std::string StatingLength(std::string ogg, uint32_t frames) {
    const size_t page = ogg.rfind("OggS");
    size_t length = 27 + static_cast<unsigned char>(ogg[page + 26]);
    for (size_t i = 0; i < static_cast<unsigned char>(ogg[page + 26]); ++i)
        length += static_cast<unsigned char>(ogg[page + 27 + i]);
    for (int i = 0; i < 8; ++i) ogg[page + 6 + i] = static_cast<char>(i < 4 ? frames >> (8 * i) & 0xFF : 0);
    ogg.replace(page + 22, 4, 4, '\0');
    const uint32_t crc = OggPageCrc(ogg.substr(page, length));
    for (int i = 0; i < 4; ++i) ogg[page + 22 + i] = static_cast<char>(crc >> (8 * i) & 0xFF);
    return ogg;
}

// Frame after frame from stb_vorbis, as every sound was decoded before the
// stated length was used: the PCM the game must go on hearing.
std::vector<int16_t> FrameByFrame(const std::string& ogg) {
    int error = 0;
    stb_vorbis* decoder = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(ogg.data()),
                                                 static_cast<int>(ogg.size()), &error, nullptr);
    std::vector<int16_t> pcm;
    if (!decoder) return pcm;
    const int channels = stb_vorbis_get_info(decoder).channels;
    short frame[4096 * 2];
    int got = 0;
    while ((got = stb_vorbis_get_frame_short_interleaved(decoder, channels, frame, 4096 * 2)) > 0)
        pcm.insert(pcm.end(), frame, frame + got * channels);
    stb_vorbis_close(decoder);
    return pcm;
}

// Notes every room asked for.
class NotingSink : public SoundSink {
public:
    unsigned char* Room(const SoundShape& shape) override {
        asked.push_back(shape);
        return inner.Room(shape);
    }
    std::vector<int16_t> Samples() {
        int length = 0, channels = 0, bytesPerSample = 0, rate = 0;
        auto* block = reinterpret_cast<int16_t*>(inner.Take(&length, &channels, &bytesPerSample, &rate));
        std::vector<int16_t> samples(block, block + static_cast<size_t>(length) * channels);
        free(block);
        return samples;
    }
    std::vector<SoundShape> asked;

private:
    MallocSoundSink inner;
};

struct StatedLength {
    const char* name;
    long long change;  // frames added to the true length; kNoChange keeps the file as it is
    size_t rooms;      // rooms the decode asks for
};
constexpr long long kNoChange = 1LL << 40;

void PrintTo(const StatedLength& c, std::ostream* os) { *os << c.name; }

class StatedLengths : public testing::TestWithParam<StatedLength> {};

// The decoder fills room for the stated length and gives the sink's memory
// the stream's frames directly; a stream whose frames do not fill it exactly
// is decoded again the careful way, and the PCM is the same either way.
TEST_P(StatedLengths, GiveTheSamePcmAsDecodingFrameByFrame) {
    const StatedLength& c = GetParam();
    const std::string original = ReadFileBytes(FixturePath("tone-stereo-44100.ogg"));
    const uint32_t frames = static_cast<uint32_t>(FrameByFrame(original).size() / 2);
    const std::string ogg = c.change == kNoChange ? original : StatingLength(original, static_cast<uint32_t>(frames + c.change));
    const std::vector<int16_t> expected = FrameByFrame(ogg);
    ASSERT_FALSE(expected.empty());

    NotingSink sink;
    FilePtr file = FileWithBytes(ogg);
    ASSERT_TRUE(DecodeOGG(file.get(), sink));
    EXPECT_EQ(sink.asked.size(), c.rooms);
    for (const SoundShape& room : sink.asked) EXPECT_LE(ByteCount(room), ogg.size() * 64) << "more than the bytes hold";
    EXPECT_EQ(sink.asked.back().length * 2, static_cast<int>(expected.size()));
    EXPECT_EQ(sink.Samples(), expected);
}

INSTANTIATE_TEST_SUITE_P(DecodeOGG, StatedLengths,
                         testing::Values(StatedLength{"AsWritten", kNoChange, 1},
                                         StatedLength{"LongerThanItsFrames", 1000, 2},
                                         StatedLength{"ShorterThanItsFrames", -1000, 2},
                                         StatedLength{"Zero", -44100, 1},
                                         StatedLength{"BeyondWhatItsBytesHold", 0x10000000, 1}),
                         [](const testing::TestParamInfo<StatedLength>& info) { return info.param.name; });

// The game's own music and effects: decoded into room for their stated
// length, they must sound exactly as they always have.
TEST(DecodeOGG, TheGamesOwnStreamsGiveTheSamePcmAsDecodingFrameByFrame) {
    for (const char* name : {"clustered.ogg", "fish.ogg"}) {
        const std::string ogg = ReadFileBytes(std::string(ZT_SOURCE_DIR "/data/sfx/") + name);
        ASSERT_FALSE(ogg.empty()) << name;
        NotingSink sink;
        FilePtr file = FileWithBytes(ogg);
        ASSERT_TRUE(DecodeOGG(file.get(), sink)) << name;
        EXPECT_EQ(sink.asked.size(), 1u) << name << ": its stated length is its length";
        EXPECT_TRUE(sink.Samples() == FrameByFrame(ogg)) << name;
    }
}

}  // namespace
