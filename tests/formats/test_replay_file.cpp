// Replay files: what is written reads back the same, a quiet tick costs a few
// bytes, and damaged, foreign or hostile files are refused with one line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formats/replay_file.h"

namespace {

ReplayHeader TestHeader() {
    ReplayHeader header;
    header.gameVersion = "zentrove test";
    header.dataFingerprint = 0x0123456789ABCDEFull;
    header.stateText = u"12|0|\u00e9\xd800|";
    return header;
}

// A short run: start, quiet ticks and frames, input of every kind, a joystick,
// a full-screen flip with a key released during it, a checkpoint, the trailer.
std::string WriteSampleRun() {
    ReplayWriter writer;
    writer.OpenInMemory(TestHeader());
    ReplayRecord& start = writer.Begin(ReplayKind::start);
    // The comma operator sets all three fields in one statement; a start record carries the first
    // window size, so later records can omit it while it stays the same.
    start.sizeChanged = true, start.width = 640, start.height = 480;
    start.clock.Add(5);
    writer.End();
    for (int tick = 1; tick <= kReplayCheckpointTicks; ++tick) {
        ReplayRecord& update = writer.Begin(ReplayKind::update);
        update.sizeChanged = true, update.width = 640, update.height = 480;
        update.joystick.polls[0] = {0, false, {}, 0};
        update.joystick.count = 1;
        update.clock.Add(1000 + 16 * tick);
        update.clock.Add(1000 + 16 * tick);
        writer.End();
        ReplayRecord& render = writer.Begin(ReplayKind::render);
        render.sizeChanged = true, render.width = 640, render.height = 480;
        // The frame's reading is one more than the tick's, so the render record cannot reuse the
        // update's run.
        render.clock.Add(1001 + 16 * tick);
        writer.End();
    }
    // Written after exactly kReplayCheckpointTicks ticks. The damage case "checkpoint at the wrong
    // tick" shows the reader checks this tick number against what it has counted.
    writer.Checkpoint(kReplayCheckpointTicks, 0xFEEDFACECAFEBEEFull);
    ReplayRecord& key = writer.Begin(ReplayKind::key);
    key.event = {ReplayKind::key, 1, 122};
    writer.End();
    ReplayRecord& mouse = writer.Begin(ReplayKind::mouse);
    mouse.event = {ReplayKind::mouse, 6, -1, 321.0f, 12.5f};
    writer.End();
    ReplayRecord& motion = writer.Begin(ReplayKind::motion);
    motion.event = {ReplayKind::motion, 10, 0, 0.25f, -1.0f, 9.75f};
    writer.End();
    ReplayRecord& flip = writer.Begin(ReplayKind::update);
    // Size and fullscreen change together, so this update carries a size block again after the
    // quiet ticks.
    flip.sizeChanged = true, flip.width = 1920, flip.height = 1080, flip.fullscreen = true;
    flip.joystick.polls[0] = {0, true, {0.5f, -1, 0, 0, 0, 1}, 0x81};
    flip.joystick.polls[1] = {1, false, {}, 0};
    flip.joystick.count = 2;
    // A negative reading checks that clock values keep their sign through the encoding.
    flip.clock.Add(-7);
    flip.reopens.events[0] = {ReplayKind::key, 2, 122};
    flip.reopens.eventCount = 1;
    flip.reopens.ends[0] = 1;
    flip.reopens.fullscreen[0] = true;
    flip.reopens.count = 1;
    writer.End();
    ReplayTrailer trailer;
    trailer.quitInLastDelivery = true;
    trailer.exitStatus = 0;
    // The loop wrote kReplayCheckpointTicks updates and the flip one more. The damage case
    // "trailer counting other ticks" shows the reader compares this count with the updates it
    // read.
    trailer.ticks = kReplayCheckpointTicks + 1;
    trailer.score = 1234;
    trailer.digest = 42;
    writer.Trailer(trailer);
    return writer.Memory();
}

// The reader is built over the same bytes and reports its error and cut-short state after the last
// Next. When the header fails, the vector stays empty and only the error is set.
std::vector<ReplayRecord> ReadAll(const std::string& bytes, std::string* error, bool* cutShort = nullptr) {
    ReplayReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ReplayHeader header;
    std::vector<ReplayRecord> records;
    if (reader.ReadHeader(&header)) {
        // A single record buffer is reused for every Next, and each accepted record is copied into
        // the vector.
        auto record = std::make_unique<ReplayRecord>();
        while (reader.Next(record.get())) records.push_back(*record);
    }
    *error = reader.Error();
    // This is optional so that callers who only want records and the error can leave it out.
    if (cutShort) *cutShort = reader.CutShort();
    return records;
}

// The size of the sample's header: what the writer puts before the first record.
size_t HeaderSize() {
    // The writer is opened with TestHeader and given no records, so its memory is exactly the
    // header bytes that WriteSampleRun puts in front of its first record.
    ReplayWriter writer;
    writer.OpenInMemory(TestHeader());
    return writer.Memory().size();
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    std::string bytes = WriteSampleRun();
    ReplayReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ReplayHeader header;
    ASSERT_TRUE(reader.ReadHeader(&header)) << reader.Error();
    EXPECT_EQ(header.gameVersion, "zentrove test");
    EXPECT_EQ(header.dataFingerprint, 0x0123456789ABCDEFull);
    EXPECT_EQ(header.stateText, TestHeader().stateText);

    std::string error;
    std::vector<ReplayRecord> records = ReadAll(bytes, &error);
    ASSERT_EQ(error, "");
    // One start record, two per tick, one checkpoint, four records after it (key, mouse, motion,
    // flip) and the trailer.
    ASSERT_EQ(records.size(), 1u + 2 * kReplayCheckpointTicks + 1 + 4 + 1);
    const ReplayRecord& start = records[0];
    EXPECT_EQ(start.kind, ReplayKind::start);
    EXPECT_TRUE(start.sizeChanged);
    EXPECT_EQ(start.width, 640);
    EXPECT_FALSE(start.fullscreen);
    const ReplayRecord& firstTick = records[1];
    EXPECT_EQ(firstTick.kind, ReplayKind::update);
    EXPECT_FALSE(firstTick.sizeChanged);      // unchanged sizes are not written again
    EXPECT_FALSE(firstTick.joystickChanged);  // nor is "no joystick" at first
    ASSERT_EQ(firstTick.clock.count, 1);
    EXPECT_EQ(firstTick.clock.runs[0].value, 1016);
    EXPECT_EQ(firstTick.clock.runs[0].repeat, 1u);

    // The checkpoint comes right after the start record and the loop's 2 * kReplayCheckpointTicks
    // records.
    const ReplayRecord& checkpoint = records[1 + 2 * kReplayCheckpointTicks];
    EXPECT_EQ(checkpoint.kind, ReplayKind::checkpoint);
    EXPECT_EQ(checkpoint.checkpointTick, kReplayCheckpointTicks);
    EXPECT_EQ(checkpoint.digest, 0xFEEDFACECAFEBEEFull);

    // Counting back from the end: the trailer is last, the flip is at size - 2, motion at size - 3
    // and mouse at size - 4.
    const ReplayRecord& mouse = records[records.size() - 4];
    EXPECT_EQ(mouse.event.type, 6);
    EXPECT_EQ(mouse.event.data, -1);
    EXPECT_EQ(mouse.event.x, 321.0f);
    EXPECT_EQ(mouse.event.y, 12.5f);
    const ReplayRecord& motion = records[records.size() - 3];
    EXPECT_EQ(motion.event.z, 9.75f);

    const ReplayRecord& flip = records[records.size() - 2];
    EXPECT_TRUE(flip.sizeChanged);
    EXPECT_EQ(flip.height, 1080);
    EXPECT_TRUE(flip.fullscreen);
    EXPECT_EQ(flip.clock.runs[0].value, -7);
    ASSERT_TRUE(flip.joystickChanged);
    ASSERT_EQ(flip.joystick.count, 2);
    EXPECT_TRUE(flip.joystick.polls[0].present);
    EXPECT_EQ(flip.joystick.polls[0].axes[1], -1.0f);
    EXPECT_EQ(flip.joystick.polls[0].buttons, 0x81u);
    EXPECT_FALSE(flip.joystick.polls[1].present);
    ASSERT_EQ(flip.reopens.count, 1);
    EXPECT_EQ(flip.reopens.events[0].type, 2);
    EXPECT_EQ(flip.reopens.events[0].data, 122);
    EXPECT_TRUE(flip.reopens.fullscreen[0]);

    const ReplayTrailer& trailer = records.back().trailer;
    EXPECT_TRUE(trailer.quitInLastDelivery);
    EXPECT_EQ(trailer.ticks, kReplayCheckpointTicks + 1);
    EXPECT_EQ(trailer.score, 1234);
    EXPECT_EQ(trailer.digest, 42u);
}

// A tick and a frame without input: a tag and one clock run each.
TEST(ReplayFile, AnHourOfQuietPlayFitsInTwoMegabytes) {
    std::string bytes = WriteSampleRun();
    size_t perCheckpoint = bytes.size() - HeaderSize();  // 600 ticks and frames, plus a little
    // 6 * 60 is 360 runs. At 600 ticks each that is 216,000 ticks, an hour at 60 a second. 2u <<
    // 20 is 2,097,152 bytes, so one run must stay below about 5,825 bytes, roughly 9.7 bytes per
    // tick including its frame.
    EXPECT_LT(perCheckpoint * 6 * 60, 2u << 20) << perCheckpoint << " bytes for 600 ticks";
}

// A run killed while writing leaves a cut record at the end: everything
// before it still reads, as a run that ended early.
TEST(ReplayFile, ARunCutShortReadsUpToItsLastWholeRecord) {
    std::string bytes = WriteSampleRun();
    std::string error;
    size_t whole = ReadAll(bytes, &error).size();
    for (size_t cut : {size_t{1}, size_t{5}, size_t{12}, size_t{30}}) {
        bool cutShort = false;
        std::vector<ReplayRecord> records = ReadAll(bytes.substr(0, bytes.size() - cut), &error, &cutShort);
        // A tail that stops mid-record is not an error. It is reported only through CutShort, and
        // the whole records before it are kept.
        EXPECT_EQ(error, "") << cut;
        EXPECT_TRUE(cutShort) << cut;
        EXPECT_LT(records.size(), whole) << cut;
        EXPECT_GT(records.size(), size_t{2 * kReplayCheckpointTicks}) << cut;
    }
}

// One way to damage the sample. apply edits the written bytes, given the header size, and problem
// is a substring the reader's error must contain.
struct Damage {
    const char* name;
    void (*apply)(std::string& bytes, size_t headerSize);
    const char* problem;
};

void SetByte(std::string& bytes, size_t at, uint8_t value) { bytes[at] = static_cast<char>(value); }

// A record appended after the header, replacing the sample's records.
std::string OnlyRecord(std::string bytes, size_t headerSize, std::initializer_list<uint8_t> record) {
    // The sample's records are dropped and only the header is kept, so each hostile record is the
    // first record the reader sees after a valid header.
    bytes.resize(headerSize);
    for (uint8_t b : record) bytes.push_back(static_cast<char>(b));
    return bytes;
}

// The lambdas capture nothing, so they convert to the apply function pointer. Header cases edit
// fixed offsets from the start or cut a few bytes back from the header's end h. Record cases
// replace all records through OnlyRecord.
const Damage kDamages[] = {
    {"empty file", [](std::string& b, size_t) { b.clear(); }, "not a replay file"},
    {"cut in the mark", [](std::string& b, size_t) { b.resize(5); }, "cut short inside its header"},
    {"another file", [](std::string& b, size_t) { b.replace(0, 8, "\x89PNG\r\n\x1a\n"); }, "not a replay file"},
    {"another format version", [](std::string& b, size_t) { SetByte(b, 8, kReplayFormatVersion + 1); }, "another format version"},
    {"cut in the saved text", [](std::string& b, size_t h) { b.resize(h - 7); }, "cut short inside its header"},
    {"cut before the checksum", [](std::string& b, size_t h) { b.resize(h - 4); }, "cut short inside its header"},
    {"cut inside the checksum", [](std::string& b, size_t h) { b.resize(h - 1); }, "cut short inside its header"},
    {"header bit flipped", [](std::string& b, size_t) { SetByte(b, 20, static_cast<uint8_t>(b[20] ^ 4)); },
     "checksum"},
    {"saved text of a million units",
     [](std::string& b, size_t) {
         // version length 13 at byte 10; the unit count follows the fingerprint
         size_t at = 11 + 13 + 8;
         // One byte at offset 32, that is 11 plus the 13 version bytes plus the 8 fingerprint
         // bytes, is replaced by three bytes, which also shifts everything after it in the header.
         b.replace(at, 1, std::string("\xC0\x84\x3D", 3));
     },
     "saved state too long"},
    {"unknown record kind", [](std::string& b, size_t h) { b = OnlyRecord(b, h, {0x0E}); }, "unknown kind"},
    {"flags on a checkpoint", [](std::string& b, size_t h) { b = OnlyRecord(b, h, {0x1A, 0, 0}); },
     "stray flags"},
    {"window of 100000 pixels",
     [](std::string& b, size_t h) { b = OnlyRecord(b, h, {0x11, 0xA0, 0x8D, 0x06, 0x10}); }, "window size"},
    {"key event of kind 9", [](std::string& b, size_t h) { b = OnlyRecord(b, h, {0x05, 9, 0}); }, "unknown type"},
    {"mouse at infinity",
     [](std::string& b, size_t h) { b = OnlyRecord(b, h, {0x06, 6, 0, 1, 0, 0, 0x80, 0x7F, 0}); },
     "coordinate"},
    {"mouse a billion pixels away",
     [](std::string& b, size_t h) { b = OnlyRecord(b, h, {0x06, 6, 0, 0x80, 0x80, 0x80, 0x80, 0x10, 0}); },
     "coordinate"},
    {"endless number",
     [](std::string& b, size_t h) { b = OnlyRecord(b, h, {0x05, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                          0xFF, 0xFF, 0xFF, 0x01}); },
     "too long"},
    {"clock beyond 32 bits", [](std::string& b, size_t h) { b = OnlyRecord(b, h, {0x21, 0x80, 0x80, 0x80, 0x80, 0x20, 0}); },
     "out of range"},
    {"17 joystick answers", [](std::string& b, size_t h) { b = OnlyRecord(b, h, {0x41, 17}); }, "joystick"},
    {"joystick unit 9", [](std::string& b, size_t h) { b = OnlyRecord(b, h, {0x41, 1, 9}); }, "joystick unit"},
    {"200 key releases in a reopening",
     [](std::string& b, size_t h) { b = OnlyRecord(b, h, {0x81, 1, 200}); }, "too many key releases"},
    {"checkpoint at the wrong tick", [](std::string& b, size_t h) { b = OnlyRecord(b, h, {0x0A, 5, 0, 0, 0, 0, 0, 0, 0, 0}); },
     "checkpoint"},
    {"trailer counting other ticks",
     [](std::string& b, size_t h) { b = OnlyRecord(b, h, {0x01, 0x0B, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}); },
     "tick count"},
    {"data after the trailer", [](std::string& b, size_t) { b.push_back('x'); }, "after the trailer"},
};

// Each case starts from a fresh copy of the sample, so no damage carries over into the next one.
TEST(ReplayFile, DamagedForeignAndHostileFilesAreRefusedWithOneLine) {
    const std::string sample = WriteSampleRun();
    const size_t headerSize = HeaderSize();
    for (const Damage& damage : kDamages) {
        std::string bytes = sample;
        damage.apply(bytes, headerSize);
        std::string error;
        // Only the error matters here; records read before the failure are discarded.
        ReadAll(bytes, &error);
        EXPECT_NE(error.find(damage.problem), std::string::npos) << damage.name << ": \"" << error << "\"";
        // The error must be a single line, so it can be shown or logged as one message.
        EXPECT_EQ(error.find('\n'), std::string::npos) << damage.name;
    }
}

}  // namespace
