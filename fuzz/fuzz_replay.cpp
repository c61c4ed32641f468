// libFuzzer harness for reading replay files: any bytes as a replay.
// Checks, besides memory safety and bounded memory:
// - a refusal names its problem in one non-empty line;
// - reading is deterministic: a second reader of the same bytes sees the
//   same records and ends the same way;
// - the counts the reader reports stay within what the bytes could hold.
//
// fuzz-sources: formats/replay_file.cpp system/posix/posix_files.cpp
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "formats/replay_file.h"

namespace {

void Check(bool condition) {
    if (!condition) abort();
}

struct Summary {
    bool headerRead = false;
    size_t records = 0;
    uint64_t mix = 1469598103934665603ull;
    std::string error;
    bool cutShort = false;
    int64_t ticks = 0;
};

void Mix(uint64_t& hash, uint64_t value) { hash = (hash ^ value) * 1099511628211ull; }

Summary Read(const uint8_t* data, size_t size) {
    Summary summary;
    ReplayReader reader(data, size);
    ReplayHeader header;
    summary.headerRead = reader.ReadHeader(&header);
    if (summary.headerRead) {
        Check(header.stateText.size() <= kReplayMaxStateUnits);
        auto record = std::make_unique<ReplayRecord>();
        while (reader.Next(record.get())) {
            summary.records += 1;
            Mix(summary.mix, static_cast<uint64_t>(record->kind));
            Mix(summary.mix, static_cast<uint64_t>(record->clock.count));
            for (int i = 0; i < record->clock.count; ++i) Mix(summary.mix, static_cast<uint32_t>(record->clock.runs[i].value));
            Check(record->clock.count <= ReplayClock::kMaxRuns);
            Check(record->joystick.count <= ReplayJoystick::kMaxPolls);
            Check(record->reopens.eventCount <= ReplayReopens::kMaxEvents);
            if (record->sizeChanged) Check(record->width <= kReplayMaxWindowSide && record->height <= kReplayMaxWindowSide);
        }
        summary.cutShort = reader.CutShort();
        summary.ticks = reader.Ticks();
    }
    summary.error = reader.Error();
    return summary;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Summary first = Read(data, size);
    if (!first.headerRead || !first.error.empty()) {
        Check(!first.error.empty());
        Check(first.error.find('\n') == std::string::npos);
    }
    Check(first.records <= size);  // every record takes at least a byte
    Check(first.ticks <= static_cast<int64_t>(first.records));
    Summary second = Read(data, size);
    Check(second.records == first.records && second.mix == first.mix && second.error == first.error &&
          second.cutShort == first.cutShort);
    return 0;
}
