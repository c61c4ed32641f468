// Control mapping: PlayKey over keys, pad buttons and the left stick; the
// pointer tests Touch, Button, MouseIn and MouseIn_Centered.
#include <gtest/gtest.h>

#include <vector>

#include "input/input_device.h"
#include "shell/controls.h"
#include "shell/saved_text.h"
#include "tests/shell/shell_test.h"

namespace {

// The keyboard and pad layout of each control.
struct Layout {
    // The control id that PlayKey is asked about, as used in kAllIds.
    int id;
    // Key codes that must each answer this id, tried one at a time.
    std::vector<int> keys;
    // Button indices on a pad, tried on pad 2 only.
    std::vector<int> padButtons;
};

// Ids 16, 17 and 98 have no row: nothing but id 99's inputs should answer 98, and nothing should
// answer 16 or 17.
const Layout kLayouts[] = {
    {0, {38, 87}, {9}},
    {3, {37, 65}, {8}},
    {5, {39, 68}, {10}},
    {8, {40, 83}, {11}},
    {10, {90, 74, 32, 13}, {0}},
    {11, {88, 75, 17}, {1}},
    {12, {67, 76, 16}, {2}},
    {13, {86, 73}, {3}},
    {14, {66, 85}, {4}},
    {15, {78, 79}, {5}},
    {99, {27, 192, 46, 8}, {6, 7}},
};
// Every id asked after each press, so a key is also checked to leave the other controls at zero.
const int kAllIds[] = {0, 3, 5, 8, 10, 11, 12, 13, 14, 15, 16, 17, 98, 99};

// Any two ids of 98 and up count as one control, so a key of id 99 is expected to answer id 98 as
// well.
bool SameControl(int a, int b) { return a == b || (a >= 98 && b >= 98); }

}  // namespace

// No screen runs, so held keys (Back among them) only reach PlayKey.
class ControlsTest : public PadShellTest {
protected:
    // With mode 0 no screen reads or latches the keys, so PlayKey sees every held input on the
    // tick it is pressed.
    void SetUp() override { game->mode = 0; }
};

TEST_F(ControlsTest, EachKeyAnswersItsControlForEveryPlayer) {
    for (const Layout& layout : kLayouts) {
        for (int key : layout.keys) {
            host.PressKey(key);
            host.Tick();
            for (int id : kAllIds) {
                // For example key 27 (a row-99 key) gives 1 for id 98 and id 99 and 0 for the
                // other twelve ids.
                int expected = SameControl(id, layout.id) ? 1 : 0;
                for (int unit = 0; unit < 4; ++unit)
                    EXPECT_EQ(game->PlayKey(id, 0, unit), expected) << "key " << key << " id " << id;
                // Unit -1 is the keyboard-only unit: it never answers id 98, even while a row-99
                // key that answers 98 for units 0 to 3 is held.
                int keyboardOnly = id == 98 ? 0 : expected;
                EXPECT_EQ(game->PlayKey(id, 0, -1), keyboardOnly) << "key " << key << " id " << id;
            }
            // Released without a tick; the next press's tick is the first to see it up, so only
            // one key is ever down when PlayKey is asked.
            host.ReleaseKey(key);
        }
    }
}

// Unlike keys, a pad button belongs to one unit: pad 2 answers unit 2 and leaves unit 1 and the
// keyboard-only unit at zero.
TEST_F(ControlsTest, EachPadButtonAnswersOnlyItsOwnUnit) {
    for (const Layout& layout : kLayouts) {
        for (int button : layout.padButtons) {
            // The fake pad's state reaches the game only through the next host.Tick.
            host.pads[2].buttons[button] = true;
            host.Tick();
            for (int id : kAllIds) {
                int expected = SameControl(id, layout.id) ? 1 : 0;
                EXPECT_EQ(game->PlayKey(id, 0, 2), expected) << "button " << button << " id " << id;
                EXPECT_EQ(game->PlayKey(id, 0, 1), 0) << "button " << button << " id " << id;
                EXPECT_EQ(game->PlayKey(id, 0, -1), 0) << "button " << button << " id " << id;
            }
            host.pads[2].buttons[button] = false;
        }
    }
}

TEST_F(ControlsTest, StickCountsOnlyWithAnalogueOnAndPastTheThreshold) {
    struct Case {
        float joyX, joyY;
        int yNormal;  // settings entry 15
        int id, analogue;
        int expected;
    };
    const Case cases[] = {
        {0, 0.8f, 0, 0, 1, 1},    // flipped by default: up on the pad is up
        {0, 0.8f, 0, 0, 0, 0},    // analogue off
        {0, 0.4f, 0, 0, 1, 0},    // the threshold itself does not count
        {0, 0.41f, 0, 0, 1, 1},
        {0, -0.8f, 0, 8, 1, 1},
        {0, -0.8f, 1, 0, 1, 1},   // "Left Thumbstick Y Normal"
        {0, 0.8f, 1, 0, 1, 0},
        {0, 0.8f, 1, 8, 1, 1},
        {-0.5f, 0, 0, 3, 1, 1},
        {-0.5f, 0, 0, 5, 1, 0},
        {0.5f, 0, 0, 5, 1, 1},
        {-0.4f, 0, 0, 3, 1, 0},
        {0.9f, 0.9f, 0, 10, 1, 0},  // buttons never come from the stick
    };
    // Each case sets both axes and the setting before its tick, so no value leaks from the case
    // before.
    for (const Case& c : cases) {
        host.pads[1].joyX[0] = c.joyX;
        host.pads[1].joyY[0] = c.joyY;
        game->settings[Setting::leftStickYNormal] = c.yNormal;
        host.Tick();
        EXPECT_EQ(game->PlayKey(c.id, c.analogue, 1), c.expected)
            << "stick " << c.joyX << "," << c.joyY << " normal " << c.yNormal << " id " << c.id;
        // Only pad 1 moves its stick, so unit 0 must stay at zero in every case.
        EXPECT_EQ(game->PlayKey(c.id, c.analogue, 0), 0) << "another unit's stick";
        EXPECT_EQ(game->PlayKey(c.id, c.analogue, -1), 0) << "the keyboard-only unit";
    }
}

// The first argument picks the stick (index 1 here, joyX[1] and joyY[1]) and the second the unit.
// StickY flips by default, 0.5 reads -0.5.
TEST_F(ControlsTest, StickReadersFollowTheSettingsAndIgnoreMissingUnits) {
    host.pads[0].joyX[1] = 0.25f;
    host.pads[0].joyY[1] = 0.5f;
    host.Tick();
    EXPECT_FLOAT_EQ(game->StickX(1, 0), 0.25f);
    EXPECT_FLOAT_EQ(game->StickY(1, 0), -0.5f);
    game->settings[Setting::rightStickYNormal] = 1;
    // The setting is read at call time: no tick is needed for it to take effect.
    EXPECT_FLOAT_EQ(game->StickY(1, 0), 0.5f);
    // Unit -1, unit 4 and stick index 2 all read 0 rather than another pad's values.
    EXPECT_FLOAT_EQ(game->StickX(1, -1), 0);
    EXPECT_FLOAT_EQ(game->StickY(0, 4), 0);
    EXPECT_FLOAT_EQ(game->StickX(2, 0), 0);
}

// Ids 16, 17 and 1 and unit -2 give 0 even with pad 0 holding buttons 0 to 13 and its stick at
// full Y.
TEST_F(ControlsTest, OddUnitsAndIdsAreNeverActiveButKeysStillAnswer) {
    host.PressKey(38);
    for (int button = 0; button < 14; ++button) host.pads[0].buttons[button] = true;
    host.pads[0].joyY[0] = 1;
    host.Tick();
    EXPECT_EQ(game->PlayKey(16, 1, 0), 0);
    EXPECT_EQ(game->PlayKey(17, 1, 0), 0);
    EXPECT_EQ(game->PlayKey(1, 1, 0), 0);
    EXPECT_EQ(game->PlayKey(0, 1, -2), 0);
    // Unit 9 has no pad, yet held keys still answer for it; after the release and a tick it reads
    // 0.
    EXPECT_EQ(game->PlayKey(0, 1, 9), 1);  // no pad up there, but the Up key answers
    host.ReleaseKey(38);
    host.Tick();
    EXPECT_EQ(game->PlayKey(0, 1, 9), 0);
}

// The one "does a player hold any of these" question every screen asks: all
// four players, every control of the list, the sticks counted, and the
// keyboard-only unit without pads.
TEST_F(ControlsTest, PlayerHoldsAndAnyPlayerHoldsAskEveryUnitAndEveryControl) {
    // hold puts inputs on the host for one case; unit is only passed to PlayerHolds,
    // AnyPlayerHolds asks all four players.
    struct Case {
        const char* what;
        void (*hold)(PadHost&);
        std::vector<int> controls;
        int unit;  // for PlayerHolds
        bool playerHolds, anyPlayerHolds;
    };
    const Case cases[] = {
        {"nothing held", [](PadHost&) {}, {Control::back}, 0, false, false},
        {"an empty list", [](PadHost& h) { h.PressKey(VirtualKey::escape); }, {}, 0, false, false},
        {"the last player's pad", [](PadHost& h) { h.pads[3].buttons[0] = true; }, {Control::button1}, 3, true, true},
        {"not another player's pad", [](PadHost& h) { h.pads[3].buttons[0] = true; }, {Control::button1}, 0, false,
         true},
        {"no pad for the keyboard alone", [](PadHost& h) { h.pads[0].buttons[0] = true; }, {Control::button1},
         kKeyboardOnly, false, true},
        {"a stick counts", [](PadHost& h) { h.pads[2].joyY[0] = 0.8f; }, {Control::up}, 2, true, true},
        {"a stick only its own way", [](PadHost& h) { h.pads[2].joyY[0] = 0.8f; }, {Control::down}, 2, false, false},
        {"the last control of the list", [](PadHost& h) { h.PressKey(LetterKey('S')); },
         {Control::button1, Control::button2, Control::down}, 1, true, true},
        {"the keyboard for every player", [](PadHost& h) { h.PressKey(VirtualKey::escape); }, {Control::back},
         kKeyboardOnly, true, true},
        {"pads' back never from the keyboard alone", [](PadHost& h) { h.PressKey(VirtualKey::escape); },
         {Control::padBack}, kKeyboardOnly, false, true},
        {"controls mapped to nothing", [](PadHost& h) { h.PressKey(LetterKey('Z')); },
         {Control::button7, Control::button8}, 0, false, false},
    };
    // Each case starts from released keys (codes 1 up to kKeyCodeCount - 1) and fresh default
    // pads, so one case's hold cannot answer the next.
    for (const Case& c : cases) {
        // A clean slate: no key down, every pad at rest.
        for (int code = 1; code < kKeyCodeCount; ++code) host.ReleaseKey(code);
        for (PadHost::Pad& pad : host.pads) pad = PadHost::Pad{};
        c.hold(host);
        host.Tick();
        EXPECT_EQ(PlayerHolds(*game, c.controls, c.unit), c.playerHolds) << c.what;
        EXPECT_EQ(AnyPlayerHolds(*game, c.controls), c.anyPlayerHolds) << c.what;
        // The single-control overload of AnyPlayerHolds is checked too, only where the list has
        // one entry.
        if (c.controls.size() == 1) {
            EXPECT_EQ(AnyPlayerHolds(*game, c.controls[0]), c.anyPlayerHolds) << c.what;
        }
    }
}

// With touch point 3 down, Touch(100, 100, 40, 20) accepts x from 95 to 151 and y from 95 to 131,
// wider than the 100..140 by 100..120 box it is given.
TEST_F(ShellTest, TouchWidensItsBoxAndDrawsIt) {
    // CLS2D leaves the command list empty, so Commands() counts only what Touch draws.
    game->CLS2D(0, 0, 0, 1);
    struct Case {
        int x, y;
        int expected;
    };
    const Case cases[] = {
        {95, 95, 1}, {151, 131, 1}, {94, 110, 0}, {152, 110, 0}, {120, 132, 0}, {120, 94, 0}, {120, 110, 1},
    };
    for (const Case& c : cases) {
        game->touchDown[3] = 1;
        game->touchX[3] = c.x;
        game->touchY[3] = c.y;
        EXPECT_EQ(game->Touch(100, 100, 40, 20), c.expected) << c.x << "," << c.y;
    }
    game->touchDown[3] = 0;  // a released point does not count even where it was
    EXPECT_EQ(game->Touch(100, 100, 40, 20), 0);
    // Eight calls, eight commands: Touch draws its rect on every call, hit or not, released point
    // included.
    ASSERT_EQ(Commands(), 8);
    EXPECT_FLOAT_EQ(Command(0)[0], MyApp::kCodeRect);
    EXPECT_FLOAT_EQ(Command(0)[4], 40);
}

// The box spans 10 to 30 on each axis and both edges miss: 10 and 30 give 0, 11 and 29 give 1.
TEST_F(ShellTest, MouseInUsesStrictEdges) {
    struct Case {
        int x, y;
        int inBox, inCentred;
    };
    // MouseIn(10, 10, 20, 20) and MouseIn_Centered(20, 20, 20, 20) are the same box.
    const Case cases[] = {
        {10, 15, 0, 0}, {11, 15, 1, 1}, {29, 29, 1, 1}, {30, 15, 0, 0}, {15, 10, 0, 0}, {15, 30, 0, 0},
    };
    for (const Case& c : cases) {
        game->touchDown[0] = 1;
        game->touchX[0] = c.x;
        game->touchY[0] = c.y;
        EXPECT_EQ(game->MouseIn(10, 10, 20, 20), c.inBox) << c.x << "," << c.y;
        EXPECT_EQ(game->MouseIn_Centered(20, 20, 20, 20), c.inCentred) << c.x << "," << c.y;
    }
    game->touchDown[0] = 0;
    // A released point misses even at a place the box would accept.
    EXPECT_EQ(game->MouseIn(10, 10, 20, 20), 0);
}

// Three imageSizes entries per image; entries 0 and 1 of image 95 are its width and height in file
// pixels.
TEST_F(ShellTest, ButtonHitsInsideTheDrawnImageWhilePointerIsDown) {
    game->imageSizes[3 * 95] = 128;  // a "-hd" picture: 128 file pixels,
    game->imageSizes[3 * 95 + 1] = 64;
    game->hdScale = 0.5f;  // drawn at half size
    // Half height is 1 * 0.5 * 64 / 2 = 16, so y 115 and 85 hit around 100 and 116 misses; the
    // edges miss as in MouseIn.
    game->SetSize(2, 1);
    game->pointerDown = 1;
    struct Case {
        int x, y;
        int hit;
    };
    // Half width 2 * 0.5 * 128 / 2 = 64, half height 16, around (200, 100).
    const Case cases[] = {{263, 115, 1}, {264, 100, 0}, {137, 85, 1}, {200, 116, 0}, {-3717, -3717, 0}};
    for (const Case& c : cases) {
        game->touchX[5] = c.x;
        game->touchY[5] = c.y;
        EXPECT_EQ(game->Button(95, 200, 100, 4), c.hit) << c.x << "," << c.y;
        // buttonHit keeps the last result of Button alongside the return value.
        EXPECT_EQ(game->buttonHit, c.hit);
    }
    game->touchX[5] = 200;
    game->touchY[5] = 100;
    game->pointerDown = 0;
    // With the pointer up Button misses even at the centre, yet it still draws the image: the last
    // command names image 95 and carries the 4 in slot 6.
    EXPECT_EQ(game->Button(95, 200, 100, 4), 0);
    EXPECT_FLOAT_EQ(Command(Commands() - 1)[0], 95);
    EXPECT_FLOAT_EQ(Command(Commands() - 1)[6], 4);
}
