// Logical controls: the ids MyApp::PlayKey answers, and the one question the
// screens ask of them, "does a player hold any of these".
//
//   if (AnyPlayerHolds(game, Control::back)) ...          // any of the four players
//   constexpr int kMove[] = {Control::up, Control::down};
//   if (PlayerHolds(game, kMove, 0)) ...                   // player 0 only
//   if (PlayerHolds(game, kMove, kKeyboardOnly)) ...       // the keyboard alone, no pad
//
// Both ask PlayKey with the left stick counted; the keyboard answers for
// every player. A question is a level, not an edge: screens that want one
// action per press latch it themselves.
#pragma once

#include <span>

#include "input/input_device.h"

class MyApp;

struct Control {
    enum : int {
        up = 0,
        left = 3,
        right = 5,
        down = 8,
        button1 = 10,
        button2 = 11,
        button3 = 12,
        button4 = 13,
        button5 = 14,
        button6 = 15,
        // Asked for by the latches but mapped to nothing: never held.
        button7 = 16,
        button8 = 17,
        // Back for the players' pads: the keyboard-only unit never has it.
        padBack = 98,
        back = 99,
    };
};

// Each joystick unit is a player; the keyboard answers for each of them.
inline constexpr int kPlayers = kJoyUnits;
// The unit that reads the keyboard alone.
inline constexpr int kKeyboardOnly = -1;

// Every control a screen acts on: while any player holds one of them, a
// latch that makes a press act once stays set.
inline constexpr int kLatchControls[] = {
    Control::up,      Control::left,    Control::right,   Control::down,    Control::button1,
    Control::button2, Control::button3, Control::button4, Control::button5, Control::button6,
    Control::button7, Control::button8, Control::back,
};

// Whether player `unit` (0..3, or kKeyboardOnly) holds any of the controls.
bool PlayerHolds(MyApp& game, std::span<const int> controls, int unit);
// Whether any of the players 0..3 holds any of the controls.
bool AnyPlayerHolds(MyApp& game, std::span<const int> controls);
bool AnyPlayerHolds(MyApp& game, int control);
