// Finger numbers for the browser's touches. The browser names each touch by
// an identifier of its own (any number, reused later); the game knows fingers
// 0..31, finger 0 being the pointer. A touch keeps the finger it started
// with until it ends, and a new touch takes the lowest free finger, so the
// first finger down steers even while others come and go.
//
//   TouchSlots slots;
//   int finger = slots.Start(touch.identifier);   // kNoFinger when all 32 are down
//   int same = slots.Find(touch.identifier);      // while it moves
//   int freed = slots.End(touch.identifier);      // its finger is free again
//
// Plain logic without the browser, so the desktop's tests cover it.
#pragma once

#include <array>
#include <cstdint>

#include "host/key_space.h"

class TouchSlots {
public:
    static constexpr int kNoFinger = -1;

    // The finger of a new touch; a touch already down keeps its own.
    int Start(int64_t identifier) {
        if (int finger = Find(identifier); finger != kNoFinger) return finger;
        for (int finger = 0; finger < kTouchFingers; ++finger) {
            if (!slots[finger].used) {
                slots[finger] = Slot{true, identifier};
                return finger;
            }
        }
        return kNoFinger;
    }

    int Find(int64_t identifier) const {
        for (int finger = 0; finger < kTouchFingers; ++finger) {
            if (slots[finger].used && slots[finger].identifier == identifier) return finger;
        }
        return kNoFinger;
    }

    // The finger the touch held, now free; kNoFinger for a touch never started.
    int End(int64_t identifier) {
        int finger = Find(identifier);
        if (finger != kNoFinger) slots[finger].used = false;
        return finger;
    }

private:
    struct Slot {
        bool used = false;
        int64_t identifier = 0;
    };
    std::array<Slot, kTouchFingers> slots{};
};
