// Ogg Vorbis streams, decoded by stb_vorbis to 16-bit PCM, behind checks of
// what the packaged stb_vorbis does not check itself.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Debian's stb_vorbis.h carries the whole decoder; the library (libstb) holds
// the compiled code, so only the declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "formats/byte_order.h"
#include "formats/file_read.h"
#include "formats/sound_decode.h"

namespace {

// Ogg output grows in decoder frames of up to this many samples per channel.
constexpr size_t kOggBlockFrames = 4096;

// Vorbis music and effects at the game's qualities decode to about 12 bytes
// of PCM per byte of file; a length stated beyond this many is not believed.
constexpr size_t kStatedBytesPerFileByte = 64;

// All of stb_vorbis's own memory for one stream (codebooks, floors, window
// and channel buffers) comes from one block of this size. Stereo streams
// need about 220 KB, 5.1 at the encoder's top quality about 780 KB, so the
// bound is generous for any real file; yet a hostile setup header that
// declares millions of codebook entries is refused at once instead of being
// read bit by bit into a huge allocation. It also keeps stb_vorbis from
// leaking the temporary tables it forgets to free when it gives up on a
// broken setup header: the block goes back as a whole.
constexpr int kVorbisArenaBytes = 2 << 20;

// --- Ogg headers -------------------------------------------------------------

// Reads an Ogg stream's packets in order, joining their segments across pages.
class OggPacketReader {
public:
    explicit OggPacketReader(FILE* source) : file(source) {}

    // The next whole packet; false when a page is broken or the file ends.
    bool Next(std::vector<unsigned char>* packet) {
        packet->clear();
        for (;;) {
            if (segment == segmentCount && !ReadPageHeader()) return false;
            if (segmentCount == 0) continue;
            int length = lacing[segment++];
            size_t at = packet->size();
            packet->resize(at + length);
            if (!ReadExactly(file, packet->data() + at, length)) return false;
            if (length < 255) return true;
        }
    }

private:
    bool ReadPageHeader() {
        unsigned char header[27];
        if (!ReadExactly(file, header, sizeof header) || memcmp(header, "OggS", 4) != 0) return false;
        segmentCount = header[26];
        segment = 0;
        return ReadExactly(file, lacing, segmentCount);
    }

    FILE* file;
    unsigned char lacing[255] = {};
    int segmentCount = 0;
    int segment = 0;
};

// Whether every length the Vorbis comment header states fits in the packet.
bool CommentLengthsFit(const std::vector<unsigned char>& packet) {
    size_t at = 7;  // packet type 3, "vorbis"
    if (packet.size() < at || packet[0] != 3 || memcmp(packet.data() + 1, "vorbis", 6) != 0) return false;
    auto readLength = [&](uint32_t* length) {
        if (packet.size() - at < 4) return false;
        *length = ReadLittleEndian32(packet.data() + at);
        at += 4;
        return true;
    };
    uint32_t vendorLength = 0, count = 0;
    if (!readLength(&vendorLength) || vendorLength > packet.size() - at) return false;
    at += vendorLength;
    if (!readLength(&count) || count > (packet.size() - at) / 4) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        if (!readLength(&length) || length > packet.size() - at) return false;
        at += length;
    }
    return true;
}

// stb_vorbis 1.22 sizes its blocks for the vendor text and the comments from
// the lengths the comment header states, in int arithmetic: a length near
// 2^31 or a count near 2^29 wraps around, and it then writes past the small
// block it got. The game reads no comments, so a stream whose comment header
// does not fit its own packet is refused before stb_vorbis reads it. The file
// is left where it was.
bool OggCommentHeaderFits(FILE* file) {
    long start = ftell(file);
    if (start < 0) return false;
    OggPacketReader reader(file);
    std::vector<unsigned char> packet;
    bool fits = reader.Next(&packet) && reader.Next(&packet) && CommentLengthsFit(packet);
    return fseek(file, start, SEEK_SET) == 0 && fits;
}

// --- Ogg decoding --------------------------------------------------------------

enum class StatedLength { kDecoded, kWrong, kFailed };

// One pass of stb_vorbis over a stream, its memory in one arena block.
class OggDecoder {
public:
    explicit OggDecoder(FILE* source) : file(source), arenaBlock(malloc(kVorbisArenaBytes)) {}
    ~OggDecoder() {
        Close();
        free(arenaBlock);
    }

    // From the file's current position; false for a stream that is not one.
    bool Open() {
        Close();
        if (!arenaBlock) return false;
        stb_vorbis_alloc arena{static_cast<char*>(arenaBlock), kVorbisArenaBytes};
        int error = 0;
        decoder = stb_vorbis_open_file(file, 0, &error, &arena);
        if (!decoder) return false;
        info = stb_vorbis_get_info(decoder);
        return info.channels > 0 && info.sample_rate > 0 && info.sample_rate <= INT_MAX;
    }

    // Decodes into room for the length the stream's last page states, which
    // spares a growing block and lets the sink hand out the memory the sound
    // will live in. kWrong when the stream's frames do not fill exactly that
    // room, or when it states more than its bytes could hold.
    StatedLength DecodeStatedLength(SoundSink& sink) {
        const size_t frames = stb_vorbis_stream_length_in_samples(decoder);
        const size_t samples = frames * static_cast<size_t>(info.channels);
        if (frames == 0 || samples * sizeof(short) > StatedBytesBound()) return StatedLength::kWrong;
        auto* room = reinterpret_cast<short*>(sink.Room(Shape(frames)));
        if (!room) return StatedLength::kFailed;
        const size_t blockSamples = static_cast<size_t>(info.channels) * kOggBlockFrames;
        std::vector<short> lastFrames;  // the end of the room is filled through here, so an overlong frame shows
        size_t written = 0;
        for (;;) {
            short* out = room + written;
            size_t space = samples - written;
            if (space < blockSamples) {
                lastFrames.resize(blockSamples);
                out = lastFrames.data();
                space = blockSamples;
            }
            const int got = stb_vorbis_get_frame_short_interleaved(decoder, info.channels, out,
                                                                   static_cast<int>(space));
            if (got <= 0) return written == samples ? StatedLength::kDecoded : StatedLength::kWrong;
            const size_t gotSamples = static_cast<size_t>(got) * info.channels;
            if (gotSamples > samples - written) return StatedLength::kWrong;
            if (out != room + written) memcpy(room + written, out, gotSamples * sizeof(short));
            written += gotSamples;
        }
    }

    // Every frame into a malloc block grown as they come, then into the
    // sink's room; false when the stream decodes to more than kMaxPcmBytes or
    // memory runs out.
    bool DecodeGrowing(SoundSink& sink) {
        const size_t blockSamples = static_cast<size_t>(info.channels) * kOggBlockFrames;
        size_t capacity = blockSamples;
        size_t written = 0;
        auto* pcm = static_cast<short*>(malloc(capacity * sizeof(short)));
        while (pcm) {
            int room = static_cast<int>(std::min<size_t>(capacity - written, INT_MAX));
            int frames = stb_vorbis_get_frame_short_interleaved(decoder, info.channels, pcm + written, room);
            if (frames <= 0) {
                unsigned char* out = sink.Room(Shape(written / info.channels));
                if (out) memcpy(out, pcm, written * sizeof(short));
                free(pcm);
                return out != nullptr;
            }
            written += static_cast<size_t>(frames) * info.channels;
            if (capacity - written >= blockSamples) continue;
            if (capacity * 2 * sizeof(short) > kMaxPcmBytes) break;
            capacity *= 2;
            auto* grown = static_cast<short*>(realloc(pcm, capacity * sizeof(short)));
            if (!grown) break;
            pcm = grown;
        }
        free(pcm);
        return false;
    }

private:
    void Close() {
        if (decoder) stb_vorbis_close(decoder);
        decoder = nullptr;
    }

    SoundShape Shape(size_t frames) const {
        SoundShape shape;
        shape.length = static_cast<int>(frames);
        shape.channels = info.channels;
        shape.bytesPerSample = 2;
        shape.rate = static_cast<int>(info.sample_rate);
        return shape;
    }

    // A stated length is believed up to what the file's bytes plausibly
    // decode to; beyond that (silence packs tighter, and so do lies) the
    // growing decode asks for memory only as frames really come.
    size_t StatedBytesBound() const {
        const long at = ftell(file);
        if (at < 0 || fseek(file, 0, SEEK_END) != 0) return 0;
        const long end = ftell(file);
        if (fseek(file, at, SEEK_SET) != 0 || end < 0) return 0;
        return std::min(kMaxPcmBytes, static_cast<size_t>(end) * kStatedBytesPerFileByte);
    }

    FILE* file;
    void* arenaBlock;
    stb_vorbis* decoder = nullptr;
    stb_vorbis_info info{};
};

}  // namespace

bool DecodeOGG(FILE* file, SoundSink& sink) {
    if (!OggCommentHeaderFits(file)) return false;
    const long start = ftell(file);
    OggDecoder stream(file);
    if (!stream.Open()) return false;
    switch (stream.DecodeStatedLength(sink)) {
        case StatedLength::kDecoded: return true;
        case StatedLength::kFailed: return false;
        case StatedLength::kWrong: break;
    }
    // From the start again, growing the block as frames come, as the stream
    // cannot be trusted to say its length.
    if (fseek(file, start, SEEK_SET) != 0 || !stream.Open()) return false;
    return stream.DecodeGrowing(sink);
}
