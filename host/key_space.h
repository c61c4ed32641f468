// The key space: the codes and event kinds that the host makes from the
// window system's input and the input device reads. Every code is named
// once, here.
//
//   host->KeyEvent(kKeyDownEvent, VirtualKey::f4);      // what a platform sends
//   if (code == kTouchBase + finger) ...                // touch finger 0..31
//
// Codes: 1..3 left, right, middle mouse button; 8..222 keyboard keys by
// Windows virtual-key number; 256 + 32 * unit + button joystick buttons
// (unit 0..3, button 0..31); 384 + finger touch fingers 0..31; 416 the back
// key and 432 the close key (what closing the window sends). Codes outside
// 1..511 are never down.
#pragma once

// Event kinds the host passes in, one numbering for all events.
enum InputEventKind {
    kKeyDownEvent = 1,
    kKeyUpEvent = 2,
    kCharEvent = 3,
    kMouseDownEvent = 4,
    kMouseUpEvent = 5,
    kMouseMoveEvent = 6,
    kTouchDownEvent = 7,
    kTouchUpEvent = 8,
    kTouchMoveEvent = 9,
    kAccelEvent = 10,
};

inline constexpr int kKeyCodeCount = 512;
inline constexpr int kLeftMouseCode = 1;
inline constexpr int kJoyButtonBase = 256;
inline constexpr int kTouchBase = 384;
inline constexpr int kBackKey = 416;
inline constexpr int kCloseKey = 432;
inline constexpr int kJoyUnits = 4;
inline constexpr int kJoyButtons = 32;
inline constexpr int kTouchFingers = 32;

// Keyboard keys by their virtual-key number; a letter's key is its capital,
// LetterKey('W') == 87.
struct VirtualKey {
    enum : int {
        backspace = 8,
        enter = 13,
        shift = 16,
        control = 17,
        escape = 27,
        space = 32,
        left = 37,
        up = 38,
        right = 39,
        down = 40,
        del = 46,
        f1 = 112, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
        backQuote = 192,
    };
};
constexpr int LetterKey(char capital) { return capital; }
