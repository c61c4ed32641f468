// Control mapping: logical controls from two keyboard layouts, each player's
// pad buttons and left stick; pointer tests for the menus.
#include "shell/controls.h"

#include <array>

#include "input/input.h"
#include "shell/myapp.h"
#include "shell/saved_text.h"

namespace {

constexpr int kSticks = 2;
// A stick counts only past this in a direction: a Y of -0.5 holds up, while -0.3 holds nothing.
constexpr float kStickThreshold = 0.4f;

enum class StickTest { none, up, left, right, down };

// One logical control: its keyboard keys, its pad buttons numbered within one unit's block, and
// the stick direction that also holds it.
struct Mapping {
    int id;
    std::array<int, 4> keys;        // 0 ends the list
    std::array<int, 3> padButtons;  // -1 ends the list
    StickTest stick;
};

using Key = VirtualKey;
// Shared by padBack and back, so both answer to the same keys and buttons; PlayKey keeps padBack
// from the keyboard-only unit.
constexpr std::array<int, 4> kKeyboardBackKeys = {Key::escape, Key::backQuote, Key::del, Key::backspace};
constexpr std::array<int, 3> kBackPadButtons = {6, 7, 14};

// Pad: 0 A, 1 B, 2 X, 3 Y, 4 and 5 shoulders, 6 back, 7 start, 8..11 d-pad
// left, up, right, down; button 14 is never pressed.
constexpr Mapping kMappings[] = {
    {Control::up, {Key::up, LetterKey('W')}, {9, -1}, StickTest::up},
    {Control::left, {Key::left, LetterKey('A')}, {8, -1}, StickTest::left},
    {Control::right, {Key::right, LetterKey('D')}, {10, -1}, StickTest::right},
    {Control::down, {Key::down, LetterKey('S')}, {11, -1}, StickTest::down},
    {Control::button1, {LetterKey('Z'), LetterKey('J'), Key::space, Key::enter}, {0, -1}, StickTest::none},
    {Control::button2, {LetterKey('X'), LetterKey('K'), Key::control}, {1, -1}, StickTest::none},
    {Control::button3, {LetterKey('C'), LetterKey('L'), Key::shift}, {2, -1}, StickTest::none},
    {Control::button4, {LetterKey('V'), LetterKey('I')}, {3, -1}, StickTest::none},
    {Control::button5, {LetterKey('B'), LetterKey('U')}, {4, -1}, StickTest::none},
    {Control::button6, {LetterKey('N'), LetterKey('O')}, {5, -1}, StickTest::none},
    {Control::padBack, kKeyboardBackKeys, kBackPadButtons, StickTest::none},
    {Control::back, kKeyboardBackKeys, kBackPadButtons, StickTest::none},
};

// Linear search of kMappings. Ids without a row, such as button7 and button8, give null, so
// PlayKey answers 0 for them.
const Mapping* FindMapping(int id) {
    for (const Mapping& control : kMappings) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

// Zero entries are skipped, so a short key list can leave trailing slots at 0.
bool AnyKeyDown(const Mapping& control) {
    for (int key : control.keys) {
        if (key != 0 && input::KeyDown(key)) return true;
    }
    return false;
}

// Each unit owns a block of kJoyButtons codes starting at kJoyButtonBase: unit 1, button 0 reads
// kJoyButtonBase + kJoyButtons. Codes at or past kKeyCodeCount are never read.
bool AnyPadButtonDown(const Mapping& control, int unit) {
    for (int button : control.padButtons) {
        if (button < 0) break;
        int code = kJoyButtonBase + kJoyButtons * unit + button;
        if (code < kKeyCodeCount && input::KeyDown(code)) return true;
    }
    return false;
}

// Open interval: a point lying exactly on an edge is outside.
bool InsideOpen(int value, float low, float high) { return low < value && value < high; }

}  // namespace

// Answers 1 or 0. A unit below kKeyboardOnly reads nothing, and the keyboard-only unit reads keys
// alone. Units 0 and up read keys, then their own pad buttons, then the left stick when analogue
// is 1.
int MyApp::PlayKey(int id, int analogue, int unit) {
    if (unit < kKeyboardOnly) return 0;
    const Mapping* control = FindMapping(id);
    if (!control) return 0;
    if (unit == kKeyboardOnly) {
        if (id == Control::padBack) return 0;
        return AnyKeyDown(*control) ? 1 : 0;
    }
    // The keyboard is read for every player unit, so a held key makes units 0..3 all answer 1.
    if (AnyKeyDown(*control) || AnyPadButtonDown(*control, unit)) return 1;
    if (analogue != 1) return 0;
    // Only stick 0 is asked; negative Y is up before StickY applies the player's flip setting.
    switch (control->stick) {
    case StickTest::up:
        return StickY(0, unit) < -kStickThreshold ? 1 : 0;
    case StickTest::down:
        return StickY(0, unit) > kStickThreshold ? 1 : 0;
    case StickTest::left:
        return StickX(0, unit) < -kStickThreshold ? 1 : 0;
    case StickTest::right:
        return StickX(0, unit) > kStickThreshold ? 1 : 0;
    case StickTest::none:
        break;
    }
    return 0;
}

// Units past the four joystick records and sticks past the two have no state: they read 0.
float MyApp::StickX(int stick, int unit) {
    // Outside these ranges there is no input state to read, so 0 stands for a centred stick.
    if (unit < 0 || unit >= kPlayers || stick < 0 || stick >= kSticks) return 0;
    return input::JoyX(stick, unit);
}

float MyApp::StickY(int stick, int unit) {
    if (unit < 0 || unit >= kPlayers || stick < 0 || stick >= kSticks) return 0;
    float y = input::JoyY(stick, unit);
    // 1 keeps the stick's own direction, 0 flips it.
    return settings[Setting::leftStickYNormal + stick] != 0 ? y : -y;
}

bool PlayerHolds(MyApp& game, std::span<const int> controls, int unit) {
    for (int id : controls) {
        if (game.PlayKey(id, 1, unit)) return true;
    }
    return false;
}

bool AnyPlayerHolds(MyApp& game, std::span<const int> controls) {
    for (int unit = 0; unit < kPlayers; ++unit) {
        if (PlayerHolds(game, controls, unit)) return true;
    }
    return false;
}

bool AnyPlayerHolds(MyApp& game, int control) { return AnyPlayerHolds(game, std::span<const int>(&control, 1)); }

// Also records the area as a rectangle in the draw list. For x 100 and width 50, a held point's X
// must lie strictly between 94 and 162.
int MyApp::Touch(float x, float y, float width, float height) {
    Rect(x, y, width, height);
    // A margin of 6 on the left and top and 12 on the right and bottom.
    for (int i = 0; i < kTouchPoints; ++i) {
        if (touchDown[i] && InsideOpen(touchX[i], x - 6, x + width + 12) &&
            InsideOpen(touchY[i], y - 6, y + height + 12))
            return 1;
    }
    return 0;
}

int MyApp::Button(int image, float x, float y, float frame) {
    DrawImg(image, x, y, frame);
    buttonHit = 0;
    // buttonHit is cleared first, so a bad bank or no pointer down answers 0 and leaves no stale
    // hit.
    if (image < 0 || image >= kImageBanks || !pointerDown) return buttonHit;
    // imageSizes holds three values per bank, the first two being width and height. The hit box is
    // centred on x, y and scaled as the drawn image is.
    float halfWidth = drawScaleX * hdScale * static_cast<float>(imageSizes[3 * image]) * 0.5f;
    float halfHeight = drawScaleY * hdScale * static_cast<float>(imageSizes[3 * image + 1]) * 0.5f;
    // Released points sit at -3717, far outside any button.
    for (int i = 0; i < kTouchPoints; ++i) {
        // touchDown is not checked here; released points rely on their far-off position instead.
        if (InsideOpen(touchX[i], x - halfWidth, x + halfWidth) &&
            InsideOpen(touchY[i], y - halfHeight, y + halfHeight))
            buttonHit = 1;
    }
    return buttonHit;
}

int MyApp::MouseIn(float x, float y, float width, float height) {
    for (int i = 0; i < kTouchPoints; ++i) {
        if (touchDown[i] && InsideOpen(touchX[i], x, x + width) && InsideOpen(touchY[i], y, y + height)) return 1;
    }
    return 0;
}

// Same test with x and y as the centre: x 100 and width 40 spans 80 to 120.
int MyApp::MouseIn_Centered(float x, float y, float width, float height) {
    return MouseIn(x - width * 0.5f, y - height * 0.5f, width, height);
}
