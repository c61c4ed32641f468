/*
 * Writes and reads a replay recording: a checksummed header, then a sequence of records, each a
 * one-byte tag whose low four bits are the kind and whose high bits flag optional parts.
 * ReplayWriter encodes each header or record whole into one fixed buffer and flushes it to a file
 * or a string. ReplayReader walks a byte span with the same encoding. Both sides keep running
 * state (last clock value, window size, joystick answer, update tick count), so records only
 * decode in order from the first. Numbers are little-endian or LEB128 varints, with zigzag for
 * signed values.
 */
#include "formats/replay_file.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>

#include "system/system_files.h"

namespace {

// Room for the largest header; a record at its fullest (every clock run,
// joystick answer and reopening in use) needs about 45 KB.
constexpr size_t kBufferBytes = 32 + 256 + 10 + 2 * kReplayMaxStateUnits + 4;
// The writer truncates a longer game version to this many bytes and the reader refuses one longer,
// so both sides agree.
constexpr size_t kMaxGameVersionBytes = 64;

// Zigzag interleaves signs so small magnitudes stay small as varints: 0→0, -1→1, 1→2, -2→3.
uint64_t Zigzag(int64_t value) { return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63); }
int64_t Unzigzag(uint64_t value) { return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1); }

// Bit patterns compare floats exactly, so 0.0 and -0.0 differ and a NaN can equal itself.
uint32_t FloatBits(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t bits) {
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// An event's kind decides which input event types it may carry.
bool EventTypeFits(ReplayKind kind, int32_t type) {
    // Each kind's allowed types are a contiguous range of the type constants.
    switch (kind) {
    case ReplayKind::key: return type >= kReplayKeyDown && type <= kReplayChar;
    case ReplayKind::mouse: return type >= kReplayMouseDown && type <= kReplayMouseMove;
    case ReplayKind::touch: return type >= kReplayTouchDown && type <= kReplayTouchMove;
    case ReplayKind::motion: return type == kReplayAccel;
    default: return false;
    }
}

bool IsEventKind(ReplayKind kind) { return kind >= ReplayKind::key && kind <= ReplayKind::motion; }

}  // namespace

// Bitwise reflected CRC-32 with polynomial 0xEDB88320, starting at all ones and inverted at the
// end.
uint32_t ReplayCrc32(const uint8_t* bytes, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        // The mask is all ones when the low bit is set, so the polynomial is XORed in only then.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Run-length encodes readings: a value equal to the last run's only bumps its repeat count.
void ReplayClock::Add(int32_t value) {
    if (count > 0 && runs[count - 1].value == value) {
        runs[count - 1].repeat += 1;
        return;
    }
    // When the table is full a new value is dropped and only the overflow flag records the loss.
    if (count == kMaxRuns) {
        overflow = true;
        return;
    }
    // A repeat of 0 means the value occurred once.
    runs[count++] = {value, 0};
}

// Equal only when both hold the same polls in the same order with bit-identical axes.
bool ReplayJoystick::SameAs(const ReplayJoystick& other) const {
    if (count != other.count) return false;
    for (int i = 0; i < count; ++i) {
        const Answer& a = polls[i];
        const Answer& b = other.polls[i];
        if (a.unit != b.unit || a.present != b.present || a.buttons != b.buttons) return false;
        for (int k = 0; k < 6; ++k)
            if (FloatBits(a.axes[k]) != FloatBits(b.axes[k])) return false;
    }
    return true;
}

// ---- writing ------------------------------------------------------------

ReplayWriter::ReplayWriter()
    : buffer(new uint8_t[kBufferBytes]), record(new ReplayRecord()), lastJoystick(new ReplayJoystick()) {
    // The baseline a first delivery is compared against: one poll of unit 0 with no joystick
    // present, so an identical first answer is never written.
    lastJoystick->polls[0] = {0, false, {}, 0};
    lastJoystick->count = 1;
}

ReplayWriter::~ReplayWriter() {
    Close();
    delete[] buffer;
    delete record;
    delete lastJoystick;
}

// Reopening closes any earlier descriptor first; the header is encoded and flushed at once.
bool ReplayWriter::Open(const std::string& path, const ReplayHeader& header) {
    Close();
    fd = sysfiles::CreateForWriting(path);
    if (fd < 0) return false;
    EncodeHeader(header);
    return true;
}

void ReplayWriter::OpenInMemory(const ReplayHeader& header) {
    // Close clears inMemory, so it must run before the flag is set.
    Close();
    inMemory = true;
    memory.clear();
    EncodeHeader(header);
}

void ReplayWriter::Close() {
    if (fd >= 0) sysfiles::CloseDescriptor(fd);
    fd = -1;
    inMemory = false;
}

// Layout: magic, 16-bit format version, length-prefixed game version, 64-bit fingerprint, varint
// count of UTF-16 units, each unit as two bytes low first, then a CRC-32 of every byte before it.
void ReplayWriter::EncodeHeader(const ReplayHeader& header) {
    used = 0;
    for (char c : kReplayMagic) Put(static_cast<uint8_t>(c));
    Put(static_cast<uint8_t>(header.formatVersion & 0xFF));
    Put(static_cast<uint8_t>(header.formatVersion >> 8));
    size_t versionBytes = std::min(header.gameVersion.size(), kMaxGameVersionBytes);
    Put(static_cast<uint8_t>(versionBytes));
    for (size_t i = 0; i < versionBytes; ++i) Put(static_cast<uint8_t>(header.gameVersion[i]));
    PutU64(header.dataFingerprint);
    size_t units = std::min(header.stateText.size(), kReplayMaxStateUnits);
    PutVarint(units);
    for (size_t i = 0; i < units; ++i) {
        Put(static_cast<uint8_t>(header.stateText[i] & 0xFF));
        Put(static_cast<uint8_t>(header.stateText[i] >> 8));
    }
    // The CRC covers buffer[0..used), which starts at the magic because used was reset above.
    PutU32(ReplayCrc32(buffer, used));
    Flush();
}

void ReplayWriter::Put(uint8_t byte) {
    // Bytes past the buffer's end are silently dropped rather than overflowing it.
    if (used < kBufferBytes) buffer[used++] = byte;
}

// Seven bits per byte, lowest first, high bit meaning more follow: 300 becomes 0xAC 0x02.
void ReplayWriter::PutVarint(uint64_t value) {
    while (value >= 0x80) {
        Put(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    Put(static_cast<uint8_t>(value));
}

void ReplayWriter::PutSigned(int64_t value) { PutVarint(Zigzag(value)); }

void ReplayWriter::PutU32(uint32_t value) {
    for (int i = 0; i < 4; ++i) Put(static_cast<uint8_t>(value >> (8 * i)));
}

void ReplayWriter::PutU64(uint64_t value) {
    for (int i = 0; i < 8; ++i) Put(static_cast<uint8_t>(value >> (8 * i)));
}

// Whole numbers (window pixels, as the window system reports them) take a
// varint; anything else its four bytes.
void ReplayWriter::PutFloat(float value) {
    // A whole value is written as an even varint, Zigzag(whole) shifted left once: 3.0 gives
    // Zigzag 6, then 12, the single byte 0x0C.
    if (std::fabs(value) < 1e9f) {
        int64_t whole = static_cast<int64_t>(value);
        // The round trip rejects fractions and -0.0, whose cast back gives +0.0 with different
        // bits; NaN fails the fabs test above.
        if (FloatBits(static_cast<float>(whole)) == FloatBits(value)) {
            PutVarint(Zigzag(whole) << 1);
            return;
        }
    }
    // Odd varint 1 marks four raw float bits; the reader refuses any other odd value.
    Put(1);
    PutU32(FloatBits(value));
}

// Key events carry only type and data; mouse and touch add x and y; motion adds z.
void ReplayWriter::PutEvent(const ReplayEvent& event) {
    Put(static_cast<uint8_t>(event.type));
    PutSigned(event.data);
    if (event.kind == ReplayKind::key) return;
    PutFloat(event.x);
    PutFloat(event.y);
    if (event.kind == ReplayKind::motion) PutFloat(event.z);
}

// Clears the per-delivery parts of the shared record; the caller fills the rest before End writes
// it.
ReplayRecord& ReplayWriter::Begin(ReplayKind kind) {
    ReplayRecord& r = *record;
    r.kind = kind;
    r.sizeChanged = false;
    r.clock.Clear();
    r.joystick.Clear();
    r.reopens.Clear();
    return r;
}

void ReplayWriter::PutDelivery(const ReplayRecord& r) {
    // The size is written only when flagged and different from the last size written, so repeats
    // cost nothing.
    bool size = r.sizeChanged && (r.width != lastWidth || r.height != lastHeight || r.fullscreen != lastFullscreen);
    // An empty joystick or one identical to the last written is omitted; the reader then has no
    // new answer.
    bool joystick = r.joystick.count > 0 && !r.joystick.SameAs(*lastJoystick);
    // The flag bits sit above the kind, which the reader takes from the low four bits.
    uint8_t tag = static_cast<uint8_t>(r.kind);
    if (size) tag |= kFlagSize;
    if (r.clock.count > 0) tag |= kFlagClock;
    if (joystick) tag |= kFlagJoystick;
    if (r.reopens.count > 0) tag |= kFlagReopen;
    Put(tag);
    if (IsEventKind(r.kind)) PutEvent(r.event);
    if (size) {
        PutVarint(static_cast<uint32_t>(r.width));
        // The height's low bit: full screen.
        PutVarint(static_cast<uint64_t>(static_cast<uint32_t>(r.height)) << 1 | (r.fullscreen ? 1 : 0));
        lastWidth = r.width, lastHeight = r.height, lastFullscreen = r.fullscreen;
    }
    for (int i = 0; i < r.clock.count; ++i) {
        const ReplayClock::Run& run = r.clock.runs[i];
        // Each run stores its value as a signed difference from the previous run written, across
        // deliveries too.
        PutSigned(static_cast<int64_t>(run.value) - lastClock);
        // Low bit set means another run follows in this delivery; the reader stops at the first
        // run with it clear.
        PutVarint((static_cast<uint64_t>(run.repeat) << 1) | (i + 1 < r.clock.count ? 1 : 0));
        lastClock = run.value;
    }
    if (joystick) {
        Put(static_cast<uint8_t>(r.joystick.count));
        for (int i = 0; i < r.joystick.count; ++i) {
            const ReplayJoystick::Answer& a = r.joystick.polls[i];
            // The high bit marks a joystick present; axes and buttons follow only then.
            Put(static_cast<uint8_t>(a.unit | (a.present ? 0x80 : 0)));
            if (!a.present) continue;
            for (float axis : a.axes) PutFloat(axis);
            PutU32(a.buttons);
        }
        *lastJoystick = r.joystick;
    }
    if (r.reopens.count > 0) {
        // Each reopening stores how many of the events fall before it, taken from the cumulative
        // ends array.
        Put(static_cast<uint8_t>(r.reopens.count));
        int first = 0;
        for (int i = 0; i < r.reopens.count; ++i) {
            // At most 64 events: the high bit is whether the window is full screen after.
            Put(static_cast<uint8_t>((r.reopens.ends[i] - first) | (r.reopens.fullscreen[i] ? 0x80 : 0)));
            for (int e = first; e < r.reopens.ends[i]; ++e) {
                Put(static_cast<uint8_t>(r.reopens.events[e].kind));
                PutEvent(r.reopens.events[e]);
            }
            first = r.reopens.ends[i];
        }
    }
}

// Encodes the record filled since Begin as one delivery and flushes it; nothing happens when
// closed.
void ReplayWriter::End() {
    if (!IsOpen()) return;
    used = 0;
    PutDelivery(*record);
    Flush();
}

// The reader rejects a checkpoint whose tick differs from its count of update deliveries so far.
void ReplayWriter::Checkpoint(int64_t tick, uint64_t digest) {
    if (!IsOpen()) return;
    used = 0;
    Put(static_cast<uint8_t>(ReplayKind::checkpoint));
    PutVarint(static_cast<uint64_t>(tick));
    PutU64(digest);
    Flush();
}

// Field order here must match the reader's: quit flag, exit status, ticks, score, digest.
void ReplayWriter::Trailer(const ReplayTrailer& trailer) {
    if (!IsOpen()) return;
    used = 0;
    Put(static_cast<uint8_t>(ReplayKind::end));
    Put(trailer.quitInLastDelivery ? 1 : 0);
    PutSigned(trailer.exitStatus);
    PutVarint(static_cast<uint64_t>(trailer.ticks));
    PutSigned(trailer.score);
    PutU64(trailer.digest);
    Flush();
}

// Both outputs get exactly the bytes encoded since used was last reset.
void ReplayWriter::Flush() {
    if (inMemory) {
        memory.append(reinterpret_cast<const char*>(buffer), used);
    } else {
        size_t done = 0;
        while (done < used) {
            long n = sysfiles::WriteSome(fd, buffer + done, used - done);
            if (n <= 0) break;  // a full disk ends the recording's growth, not the game
            done += static_cast<size_t>(n);
        }
    }
    written += static_cast<int64_t>(used);
    used = 0;
}

// ---- reading ------------------------------------------------------------

bool ReplayReader::Fail(const char* message) {
    // Only the first failure's message is kept; later ones only return false.
    if (error.empty()) error = message;
    return false;
}

// Running out of data sets truncated without an error, which lets Next tell a cut-off recording
// from a damaged one.
bool ReplayReader::Need(size_t count) {
    if (size - pos >= count) return true;
    truncated = true;
    return false;
}

bool ReplayReader::GetByte(uint8_t* value) {
    if (!Need(1)) return false;
    *value = data[pos++];
    return true;
}

// Reads at most ten bytes; a value above max fails as damage, not truncation.
bool ReplayReader::GetVarint(uint64_t* value, uint64_t max) {
    uint64_t result = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        uint8_t byte;
        if (!GetByte(&byte)) return false;
        uint64_t bits = byte & 0x7F;
        // At shift 63 only one bit of the tenth byte still fits in 64 bits.
        if (shift == 63 && bits > 1) return Fail("damaged: a number is too long");
        result |= bits << shift;
        if ((byte & 0x80) == 0) {
            if (result > max) return Fail("damaged: a number is out of range");
            *value = result;
            return true;
        }
    }
    // Reached only when the tenth byte still has its continuation bit set.
    return Fail("damaged: a number is too long");
}

bool ReplayReader::GetSigned(int64_t* value, int64_t min, int64_t max) {
    uint64_t raw;
    // Range-checks after zigzag decoding, so any of the 2^64 raw values is accepted before the
    // check.
    if (!GetVarint(&raw, std::numeric_limits<uint64_t>::max())) return false;
    int64_t result = Unzigzag(raw);
    if (result < min || result > max) return Fail("damaged: a number is out of range");
    *value = result;
    return true;
}

bool ReplayReader::GetInt(int32_t* value) {
    int64_t wide;
    if (!GetSigned(&wide, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())) return false;
    *value = static_cast<int32_t>(wide);
    return true;
}

bool ReplayReader::GetU32(uint32_t* value) {
    if (!Need(4)) return false;
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i) result |= static_cast<uint32_t>(data[pos + i]) << (8 * i);
    pos += 4;
    *value = result;
    return true;
}

bool ReplayReader::GetU64(uint64_t* value) {
    uint32_t low, high;
    if (!GetU32(&low) || !GetU32(&high)) return false;
    *value = low | (static_cast<uint64_t>(high) << 32);
    return true;
}

// Coordinates must be finite and of a size a screen could have.
bool ReplayReader::GetFloat(float* value) {
    // Mirrors PutFloat: an even varint is a zigzagged whole number, 1 is followed by raw bits.
    uint64_t raw;
    if (!GetVarint(&raw, std::numeric_limits<uint64_t>::max())) return false;
    float result;
    if (raw == 1) {
        uint32_t bits;
        if (!GetU32(&bits)) return false;
        result = BitsFloat(bits);
    } else if ((raw & 1) == 0) {
        int64_t whole = Unzigzag(raw >> 1);
        // The bound keeps the cast to float sensible before the screen-size check below.
        if (whole < -1000000000 || whole > 1000000000) return Fail("hostile: a coordinate is out of range");
        result = static_cast<float>(whole);
    } else {
        return Fail("damaged: a number has a bad form");
    }
    if (!std::isfinite(result) || std::fabs(result) > kReplayMaxCoordinate) {
        return Fail("hostile: a coordinate is out of range");
    }
    *value = result;
    return true;
}

// Each failure gets a message naming the part of the header that was cut short or wrong.
bool ReplayReader::ReadHeader(ReplayHeader* header) {
    if (size < sizeof kReplayMagic || memcmp(data, kReplayMagic, sizeof kReplayMagic) != 0) {
        // A file shorter than the magic but matching its start is reported as cut short, not as
        // foreign.
        return Fail(size > 0 && size < sizeof kReplayMagic && memcmp(data, kReplayMagic, size) == 0
                        ? "cut short inside its header"
                        : "not a replay file (no ZTREPLAY mark)");
    }
    pos = sizeof kReplayMagic;
    uint8_t low, high, versionBytes;
    if (!GetByte(&low) || !GetByte(&high)) return Fail("cut short inside its header");
    header->formatVersion = low | (high << 8);
    if (header->formatVersion != kReplayFormatVersion) return Fail("of another format version");
    // The length byte is checked against the data before its limit, so a cut-short file reports
    // truncation first.
    if (!GetByte(&versionBytes) || !Need(versionBytes)) return Fail("cut short inside its header");
    if (versionBytes > kMaxGameVersionBytes) return Fail("damaged header: game version too long");
    header->gameVersion.assign(reinterpret_cast<const char*>(data + pos), versionBytes);
    pos += versionBytes;
    uint64_t units;
    if (!GetU64(&header->dataFingerprint)) return Fail("cut short inside its header");
    if (!GetVarint(&units, std::numeric_limits<uint64_t>::max())) {
        return truncated ? Fail("cut short inside its header") : false;
    }
    if (units > kReplayMaxStateUnits) return Fail("damaged header: saved state too long");
    if (!Need(2 * units)) return Fail("cut short inside its header");
    header->stateText.resize(units);
    for (size_t i = 0; i < units; ++i) {
        header->stateText[i] = static_cast<char16_t>(data[pos + 2 * i] | (data[pos + 2 * i + 1] << 8));
    }
    pos += 2 * units;
    // The CRC spans from the magic through the state text, the same bytes the writer summed.
    const uint32_t crc = ReplayCrc32(data, pos);
    uint32_t stored;
    if (!GetU32(&stored)) return Fail("cut short inside its header");
    if (crc != stored) return Fail("damaged header (checksum mismatch)");
    return true;
}

// Type is checked against kind before the payload is read, so unknown types fail as damage.
bool ReplayReader::GetEvent(ReplayKind kind, ReplayEvent* event) {
    uint8_t type;
    if (!GetByte(&type)) return false;
    event->kind = kind;
    event->type = type;
    if (!EventTypeFits(kind, type)) return Fail("damaged: an input event of an unknown type");
    if (!GetInt(&event->data)) return false;
    // Key events leave the coordinates at zero.
    event->x = event->y = event->z = 0;
    if (kind == ReplayKind::key) return true;
    if (!GetFloat(&event->x) || !GetFloat(&event->y)) return false;
    return kind != ReplayKind::motion || GetFloat(&event->z);
}

// Reads runs until one has its more bit clear, failing at a run past kMaxRuns.
bool ReplayReader::GetClock(ReplayClock* clock) {
    clock->Clear();
    for (;;) {
        if (clock->count == ReplayClock::kMaxRuns) return Fail("hostile: too many clock readings in one delivery");
        int64_t delta;
        uint64_t repeatAndMore;
        // The bounds keep every delta and the repeat shifted down within their types before the
        // int32 range check.
        if (!GetSigned(&delta, -(int64_t{1} << 32), int64_t{1} << 32)) return false;
        if (!GetVarint(&repeatAndMore, (uint64_t{1} << 33) - 1)) return false;
        // The running clock carries across deliveries exactly as the writer's does.
        int64_t value = lastClock + delta;
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            return Fail("damaged: a clock reading is out of range");
        }
        lastClock = static_cast<int32_t>(value);
        clock->runs[clock->count++] = {lastClock, static_cast<uint32_t>(repeatAndMore >> 1)};
        if ((repeatAndMore & 1) == 0) return true;
    }
}

// Refuses a count of zero, which the writer never produces.
bool ReplayReader::GetJoystick(ReplayJoystick* joystick) {
    uint8_t count;
    if (!GetByte(&count)) return false;
    if (count == 0 || count > ReplayJoystick::kMaxPolls) return Fail("damaged: a bad joystick answer count");
    joystick->count = 0;
    for (int i = 0; i < count; ++i) {
        ReplayJoystick::Answer& a = joystick->polls[joystick->count++];
        uint8_t unit;
        if (!GetByte(&unit)) return false;
        a.unit = unit & 0x7F;
        a.present = (unit & 0x80) != 0;
        if (a.unit >= ReplayJoystick::kUnits) return Fail("damaged: a joystick unit out of range");
        for (float& axis : a.axes) axis = 0;
        a.buttons = 0;
        // Absent units keep zeroed axes and buttons, matching what the writer compares against.
        if (!a.present) continue;
        for (float& axis : a.axes) {
            if (!GetFloat(&axis)) return false;
        }
        if (!GetU32(&a.buttons)) return false;
    }
    return true;
}

// Events of all reopenings share one array; the total across them is capped, not each count.
bool ReplayReader::GetReopens(ReplayReopens* reopens) {
    uint8_t count;
    if (!GetByte(&count)) return false;
    if (count == 0 || count > ReplayReopens::kMaxReopens) return Fail("damaged: a bad window reopening count");
    reopens->Clear();
    for (int i = 0; i < count; ++i) {
        uint8_t eventsAndScreen;
        if (!GetByte(&eventsAndScreen)) return false;
        const int events = eventsAndScreen & 0x7F;
        reopens->fullscreen[i] = (eventsAndScreen & 0x80) != 0;
        // For example a first reopening of 60 events leaves room for only kMaxEvents minus 60
        // more.
        if (reopens->eventCount + events > ReplayReopens::kMaxEvents) {
            return Fail("hostile: too many key releases in a window reopening");
        }
        for (int e = 0; e < events; ++e) {
            uint8_t kind;
            if (!GetByte(&kind)) return false;
            if (!IsEventKind(static_cast<ReplayKind>(kind))) return Fail("damaged: a bad event in a window reopening");
            if (!GetEvent(static_cast<ReplayKind>(kind), &reopens->events[reopens->eventCount++])) return false;
        }
        // Ends are cumulative, so reopening i owns events from ends[i-1] (0 for the first) up to
        // ends[i].
        reopens->ends[reopens->count++] = reopens->eventCount;
    }
    return true;
}

// Parts are read in the writer's order: event, size, clock, joystick, reopenings.
bool ReplayReader::GetDelivery(uint8_t flags, ReplayRecord* record) {
    if (IsEventKind(record->kind) && !GetEvent(record->kind, &record->event)) return false;
    record->sizeChanged = (flags & kFlagSize) != 0;
    if (record->sizeChanged) {
        uint64_t width, height;
        constexpr uint64_t kAny = std::numeric_limits<uint64_t>::max();
        if (!GetVarint(&width, kAny) || !GetVarint(&height, kAny)) return false;
        const bool fullscreen = (height & 1) != 0;
        // The low bit of the stored height is the full-screen flag.
        height >>= 1;
        if (width > kReplayMaxWindowSide || height > kReplayMaxWindowSide) {
            return Fail("hostile: a window size out of range");
        }
        record->width = static_cast<int32_t>(width);
        record->height = static_cast<int32_t>(height);
        record->fullscreen = fullscreen;
    }
    record->clock.Clear();
    if ((flags & kFlagClock) && !GetClock(&record->clock)) return false;
    // Without the flag the joystick field is not read and keeps whatever it held before.
    record->joystickChanged = (flags & kFlagJoystick) != 0;
    if (record->joystickChanged && !GetJoystick(&record->joystick)) return false;
    record->reopens.Clear();
    if ((flags & kFlagReopen) && !GetReopens(&record->reopens)) return false;
    // Only update deliveries advance the tick count that checkpoints and the trailer must match.
    if (record->kind == ReplayKind::update) ticks += 1;
    return true;
}

// Kinds at or past kindCount are damage; delivery kinds take the high flag bits, others must have
// none.
bool ReplayReader::GetRecord(ReplayRecord* record) {
    uint8_t tag;
    if (!GetByte(&tag)) return false;
    uint8_t kind = tag & 0x0F;
    if (kind >= static_cast<uint8_t>(ReplayKind::kindCount)) return Fail("damaged: a record of unknown kind");
    record->kind = static_cast<ReplayKind>(kind);
    if (record->IsDelivery()) return GetDelivery(tag & 0xF0, record);
    if (tag & 0xF0) return Fail("damaged: a record with stray flags");
    if (record->kind == ReplayKind::checkpoint) {
        uint64_t tick;
        if (!GetVarint(&tick, uint64_t{1} << 62) || !GetU64(&record->digest)) return false;
        record->checkpointTick = static_cast<int64_t>(tick);
        // With an update count of 120, only a checkpoint written with tick 120 passes.
        if (record->checkpointTick != ticks) return Fail("damaged: a checkpoint at the wrong tick");
        return true;
    }
    ReplayTrailer& t = record->trailer;
    uint8_t how;
    uint64_t tickCount;
    // Every field is read before the quit byte is judged, so truncation anywhere in the trailer
    // counts as cut short.
    if (!GetByte(&how) || !GetInt(&t.exitStatus) || !GetVarint(&tickCount, uint64_t{1} << 62) ||
        !GetInt(&t.score) || !GetU64(&t.digest)) {
        return false;
    }
    if (how > 1) return Fail("damaged: a bad trailer");
    t.quitInLastDelivery = how == 1;
    t.ticks = static_cast<int64_t>(tickCount);
    if (t.ticks != ticks) return Fail("damaged: the trailer's tick count does not match the records");
    return true;
}

// Once ended or failed, every later call returns false.
bool ReplayReader::Next(ReplayRecord* record) {
    if (ended || !error.empty()) return false;
    size_t start = pos;
    truncated = false;
    if (GetRecord(record)) {
        if (record->kind == ReplayKind::end) {
            ended = true;
            // A trailer must be the last byte; anything after it is damage even though ended is
            // already set.
            if (pos != size) return Fail("damaged: data after the trailer");
        }
        return true;
    }
    // A record cut off by the data's end, without another error, rewinds to its start and ends
    // playback there; this includes data stopping cleanly between records with no trailer.
    if (truncated && error.empty()) {
        // The recording stopped mid-record (or at a record's end): play what is whole.
        cutShort = true;
        pos = start;
        ended = true;
    }
    return false;
}
