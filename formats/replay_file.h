// Replay files: everything the host handed the game during one run, so that
// the run can be played again tick for tick.
//
//   ReplayWriter writer;                               // fixed buffers, made once
//   writer.Open("run.ztr", header);                    // writes the header at once
//   ReplayDelivery& d = writer.Begin(ReplayKind::update);
//   d.clock.Add(1016);                                 // answers, as the game asks
//   writer.End();                                      // one record, written out now
//   writer.Checkpoint(600, digest);  writer.Trailer(trailer);
//
//   ReplayReader reader(bytes.data(), bytes.size());   // a whole file in memory (ReadReplayFile)
//   if (!reader.ReadHeader(&header)) puts(reader.Error().c_str());
//   ReplayRecord record;
//   while (reader.Next(&record)) { ... }               // Error() empty at a clean end
//
// Layout (integers little-endian; "varint" is LEB128, signed values zigzag):
//   header   "ZTREPLAY", format version (2 bytes), game version (1 length
//            byte + text), data fingerprint (8), initial state text (varint
//            unit count + 16-bit units), CRC-32 of everything before it (4)
//   records  one tag byte each: the low 4 bits its kind, the high 4 bits
//            say which answer lists follow (see ReplayFlag)
//   trailer  an end record: how the run ended, tick count, score, digest
//
// A delivery (start, update, render, suspend, resume, an input event) is
// followed by what the game was told while it ran: the window size when it
// changed (with whether it is full screen), the clock readings as runs of
// equal values, the joystick answers when they changed and the key releases
// of any window reopening (with whether it left the window full screen). A tick
// without input is a tag byte and about two bytes of clock. A record is
// written out whole as soon as it ends, so a killed run leaves a file that
// plays back up to its last complete record.
//
// The reader refuses damage, foreign files and hostile values with one line
// in Error(); it never allocates more than a record's bounded lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr char kReplayMagic[8] = {'Z', 'T', 'R', 'E', 'P', 'L', 'A', 'Y'};
inline constexpr int kReplayFormatVersion = 2;
inline constexpr int kReplayCheckpointTicks = 600;
inline constexpr size_t kReplayMaxStateUnits = 1 << 16;
inline constexpr size_t kReplayMaxFileBytes = size_t{256} << 20;
inline constexpr int kReplayMaxWindowSide = 1 << 15;
inline constexpr float kReplayMaxCoordinate = 1e7f;

enum class ReplayKind : uint8_t {
    start, update, render, suspend, resume, key, mouse, touch, motion, discardGraphics,
    checkpoint, end, kindCount
};

enum ReplayFlag : uint8_t { kFlagSize = 0x10, kFlagClock = 0x20, kFlagJoystick = 0x40, kFlagReopen = 0x80 };

struct ReplayHeader {
    int formatVersion = kReplayFormatVersion;
    std::string gameVersion;
    uint64_t dataFingerprint = 0;
    std::u16string stateText;
};

// Clock readings of one delivery as runs: a value read 1 + repeat times.
struct ReplayClock {
    static constexpr int kMaxRuns = 4096;
    struct Run {
        int32_t value;
        uint32_t repeat;
    };
    Run runs[kMaxRuns];
    int count = 0;
    bool overflow = false;  // more changes of value than runs (recording only)

    void Clear() { count = 0, overflow = false; }
    void Add(int32_t value);
};

// What PollJoystick answered for each unit asked, in the order asked.
struct ReplayJoystick {
    static constexpr int kMaxPolls = 16;
    static constexpr int kUnits = 4;     // the host's joystick units (checked in replay/)
    static constexpr int kButtons = 32;  // one bit each in buttons
    struct Answer {
        uint8_t unit;
        bool present;
        float axes[6];     // joyX[0], joyY[0], joyZ[0], joyX[1], joyY[1], joyZ[1]
        uint32_t buttons;  // bit n: button n
    };
    Answer polls[kMaxPolls];
    int count = 0;

    void Clear() { count = 0; }
    bool SameAs(const ReplayJoystick& other) const;
};

// The input event types a file stores: the host's numbering
// (host/key_space.h) as it was when the format was made. replay/ checks at
// compile time that the two still agree, so a renumbering of the host's
// cannot silently change what a stored file means.
inline constexpr int32_t kReplayKeyDown = 1, kReplayKeyUp = 2, kReplayChar = 3;
inline constexpr int32_t kReplayMouseDown = 4, kReplayMouseUp = 5, kReplayMouseMove = 6;
inline constexpr int32_t kReplayTouchDown = 7, kReplayTouchUp = 8, kReplayTouchMove = 9;
inline constexpr int32_t kReplayAccel = 10;

// An input event as the host delivered it.
struct ReplayEvent {
    ReplayKind kind = ReplayKind::key;
    int32_t type = 0;   // kReplayKeyDown ... kReplayAccel, as the host numbers them
    int32_t data = 0;   // key code, character, button or finger
    float x = 0, y = 0, z = 0;
};

// Key releases sent while the window was reopened, one list per reopening.
struct ReplayReopens {
    static constexpr int kMaxReopens = 4;
    static constexpr int kMaxEvents = 64;
    ReplayEvent events[kMaxEvents];
    int eventCount = 0;
    int ends[kMaxReopens];  // events[ends[i-1] .. ends[i]) belong to reopening i
    bool fullscreen[kMaxReopens];  // whether the window was full screen after reopening i
    int count = 0;

    void Clear() { eventCount = 0, count = 0; }
};

struct ReplayTrailer {
    bool quitInLastDelivery = false;  // the game ended the process during its last delivery
    int32_t exitStatus = 0;
    int64_t ticks = 0;
    int32_t score = 0;
    uint64_t digest = 0;
};

// One record: a delivery with its answers, a checkpoint or the trailer.
struct ReplayRecord {
    ReplayKind kind = ReplayKind::update;
    ReplayEvent event;           // key, mouse, touch, motion
    bool sizeChanged = false;
    int32_t width = 0, height = 0;
    bool fullscreen = false;     // with the size: whether the window is full screen
    bool joystickChanged = false;
    ReplayClock clock;
    ReplayJoystick joystick;
    ReplayReopens reopens;
    int64_t checkpointTick = 0;  // checkpoint
    uint64_t digest = 0;         // checkpoint
    ReplayTrailer trailer;       // end

    bool IsDelivery() const { return kind < ReplayKind::checkpoint; }
};

uint32_t ReplayCrc32(const uint8_t* bytes, size_t size);

// Appends records to a file, each written out (write(2)) as it ends. Its
// buffers are made once; recording allocates nothing afterwards.
class ReplayWriter {
public:
    ReplayWriter();
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // False (and nothing open) when the file cannot be created.
    bool Open(const std::string& path, const ReplayHeader& header);
    // Into memory instead of a file (tests, the fuzz corpus).
    void OpenInMemory(const ReplayHeader& header);
    bool IsOpen() const { return fd >= 0 || inMemory; }
    void Close();

    // The record being filled; End encodes and writes it.
    ReplayRecord& Begin(ReplayKind kind);
    void End();
    void Checkpoint(int64_t tick, uint64_t digest);
    void Trailer(const ReplayTrailer& trailer);

    const std::string& Memory() const { return memory; }
    int64_t BytesWritten() const { return written; }

private:
    void Put(uint8_t byte);
    void PutVarint(uint64_t value);
    void PutSigned(int64_t value);
    void PutFloat(float value);
    void PutU32(uint32_t value);
    void PutU64(uint64_t value);
    void PutEvent(const ReplayEvent& event);
    void PutDelivery(const ReplayRecord& record);
    void Flush();
    void EncodeHeader(const ReplayHeader& header);

    int fd = -1;
    bool inMemory = false;
    std::string memory;
    uint8_t* buffer;  // one encoded record
    size_t used = 0;
    int64_t written = 0;
    ReplayRecord* record;
    ReplayJoystick* lastJoystick;
    int32_t lastWidth = -1, lastHeight = -1;
    bool lastFullscreen = false;
    int32_t lastClock = 0;
};

// Reads a replay held in memory, record by record.
class ReplayReader {
public:
    ReplayReader(const uint8_t* bytes, size_t size) : data(bytes), size(size) {}

    bool ReadHeader(ReplayHeader* header);
    // False at the end (Error() empty) or on a fault (Error() names it). A
    // record cut off by the end of the file counts as the end: the run that
    // wrote it was stopped while writing it.
    bool Next(ReplayRecord* record);
    const std::string& Error() const { return error; }
    // Whether Next ended at a record cut off by the end of the file. The
    // player tells that by the trailer it never met; the tests and the fuzzer
    // check the reader's own account with this.
    bool CutShort() const { return cutShort; }
    int64_t Ticks() const { return ticks; }

private:
    bool Fail(const char* message);
    // A read's result says whether its value was read: never ignored.
    [[nodiscard]] bool Need(size_t count);
    [[nodiscard]] bool GetByte(uint8_t* value);
    [[nodiscard]] bool GetVarint(uint64_t* value, uint64_t max);
    [[nodiscard]] bool GetSigned(int64_t* value, int64_t min, int64_t max);
    [[nodiscard]] bool GetInt(int32_t* value);
    [[nodiscard]] bool GetFloat(float* value);
    [[nodiscard]] bool GetU32(uint32_t* value);
    [[nodiscard]] bool GetU64(uint64_t* value);
    [[nodiscard]] bool GetEvent(ReplayKind kind, ReplayEvent* event);
    [[nodiscard]] bool GetDelivery(uint8_t flags, ReplayRecord* record);
    [[nodiscard]] bool GetClock(ReplayClock* clock);
    [[nodiscard]] bool GetJoystick(ReplayJoystick* joystick);
    [[nodiscard]] bool GetReopens(ReplayReopens* reopens);
    [[nodiscard]] bool GetRecord(ReplayRecord* record);

    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    std::string error;
    bool cutShort = false;
    bool ended = false;
    bool truncated = false;  // the current read ran past the end
    int64_t ticks = 0;
    int32_t lastClock = 0;
};
