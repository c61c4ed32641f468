// The browser's touch identifiers to the game's fingers (platforms/web/touch_slots.h):
// a touch keeps its finger from start to end, a new one takes the lowest free finger.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platforms/web/touch_slots.h"

namespace {

// The answer of Start, Find and End for an identifier that holds no finger, including a start made
// while every finger is taken.
constexpr int kNone = TouchSlots::kNoFinger;

// One call and the answer it must give; the steps of a sequence run in order on one TouchSlots, so
// each answer depends on every earlier step.
struct Step {
    char op;  // 's' start, 'm' find (a move), 'e' end
    int64_t identifier;
    int finger;  // what the call answers
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

// In the third sequence, ending 1 frees finger 0 while 2 still holds 1, so 5 takes 0 and then 6
// takes 2, the lowest finger still free.
const Sequence kSequences[] = {
    {"fingers in the order they come down", {{'s', 7, 0}, {'s', 3, 1}, {'s', 12, 2}, {'m', 3, 1}, {'m', 12, 2}}},
    {"the steering finger keeps 0 while another taps",
     {{'s', 1, 0}, {'s', 2, 1}, {'e', 2, 1}, {'s', 3, 1}, {'m', 1, 0}, {'e', 3, 1}, {'m', 1, 0}}},
    {"a finger lifted first frees 0; the other keeps 1; the next touch takes 0",
     {{'s', 1, 0}, {'s', 2, 1}, {'e', 1, 0}, {'m', 2, 1}, {'s', 5, 0}, {'s', 6, 2}}},
    {"identifiers of any size, and one reused after its end",
     {{'s', -4, 0}, {'s', 4000000000LL, 1}, {'e', -4, 0}, {'m', -4, kNone}, {'s', -4, 0}, {'m', 4000000000LL, 1}}},
    {"a touch that starts twice keeps its finger", {{'s', 9, 0}, {'s', 9, 0}, {'s', 10, 1}}},
    {"moves and ends of touches never started", {{'m', 5, kNone}, {'e', 5, kNone}, {'s', 5, 0}, {'e', 5, 0}, {'e', 5, kNone}}},
};

int Apply(TouchSlots& slots, const Step& step) {
    switch (step.op) {
    case 's': return slots.Start(step.identifier);
    case 'm': return slots.Find(step.identifier);
    // Any op other than 's' or 'm' counts as an end.
    default: return slots.End(step.identifier);
    }
}

TEST(TouchSlotsTest, SequencesOfTouches) {
    for (const Sequence& sequence : kSequences) {
        // A fresh TouchSlots for each sequence, so no finger carries over from one sequence to the
        // next.
        TouchSlots slots;
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            const Step& step = sequence.steps[i];
            EXPECT_EQ(Apply(slots, step), step.finger)
                << sequence.name << ", step " << i << ": " << step.op << " " << step.identifier;
        }
    }
}

// Identifiers 100 to 131 take fingers 0 to 31; ending 117 frees 17, which the waiting identifier
// 999 then takes, while 131 keeps 31.
TEST(TouchSlotsTest, ThirtyTwoFingersAtMostThenTheFreedOne) {
    TouchSlots slots;
    for (int i = 0; i < kTouchFingers; ++i) ASSERT_EQ(slots.Start(100 + i), i);
    EXPECT_EQ(slots.Start(999), kNone) << "a 33rd touch has no finger";
    EXPECT_EQ(slots.Find(999), kNone);
    EXPECT_EQ(slots.End(999), kNone) << "and its end frees nobody's";
    EXPECT_EQ(slots.End(100 + 17), 17);
    EXPECT_EQ(slots.Start(999), 17);
    EXPECT_EQ(slots.Find(100 + 31), 31);
}

}  // namespace
