// The input device and the input module: keys, hits across updates, the
// queues' limits, the pointer and touch paths, joystick units as keys.
#include <gtest/gtest.h>

#include "tests/platforms/input_host.h"

namespace {

class InputDeviceTest : public ::testing::Test {
protected:
    // Press, Release and Type go through the host's KeyEvent and on to the delegate, the way the
    // real host sends them.
    void Press(int code) { host.KeyEvent(kKeyDownEvent, code); }
    void Release(int code) { host.KeyEvent(kKeyUpEvent, code); }
    void Type(int character) { host.KeyEvent(kCharEvent, character); }
    // EndUpdate drops the update's hits and unread characters; BeginUpdate then polls the
    // joysticks for the next one.
    void NextUpdate() {
        host.EndUpdate();
        host.BeginUpdate();
    }

    InputHost host;
};

// ---- keys and hits --------------------------------------------------------

TEST_F(InputDeviceTest, HeldKeyHitsOnceAndStaysDownAcrossUpdates) {
    host.BeginUpdate();
    Press(65);
    // The press counts in the first update only; while the key is held, later updates add no hit.
    const int expectedHits[] = {1, 0, 0};
    for (int hits : expectedHits) {
        EXPECT_TRUE(input::KeyDown(65));
        EXPECT_EQ(input::KeyHit(65), hits);
        NextUpdate();
    }
    Release(65);
    EXPECT_FALSE(input::KeyDown(65));
    EXPECT_EQ(input::KeyHit(65), 0);
}

// Each press counts even when it is released within the same update: two press/release pairs give
// 2.
TEST_F(InputDeviceTest, PressAndReleaseWithinOneUpdateCountsEveryPress) {
    Press(32);
    Release(32);
    EXPECT_FALSE(input::KeyDown(32));
    EXPECT_EQ(input::KeyHit(32), 1);
    Press(32);
    Release(32);
    EXPECT_EQ(input::KeyHit(32), 2);
    NextUpdate();
    EXPECT_EQ(input::KeyHit(32), 0);
}

TEST_F(InputDeviceTest, ReleasingAKeyThatIsUpChangesNothing) {
    Release(40);
    EXPECT_FALSE(input::KeyDown(40));
    Press(40);
    Release(40);
    Release(40);
    EXPECT_EQ(input::KeyHit(40), 1);
}

// Codes 100 to 133 are 34 presses. The hit queue holds 33 per update, so code 133's hit is
// dropped.
TEST_F(InputDeviceTest, The34thHitOfAnUpdateIsLost) {
    for (int code = 100; code < 134; ++code) Press(code);
    for (int code = 100; code < 133; ++code) EXPECT_EQ(input::KeyHit(code), 1) << code;
    EXPECT_EQ(input::KeyHit(133), 0);
    EXPECT_TRUE(input::KeyDown(133));  // only the hit is lost, not the key

    NextUpdate();
    for (int code = 100; code < 134; ++code) EXPECT_EQ(input::KeyHit(code), 0) << code;
    // Key 101 is still down from the last update, so it must go up before a new press can count.
    Release(101);
    Press(101);
    EXPECT_EQ(input::KeyHit(101), 1);  // the queue is empty again
}

// Forty press/release pairs of one key: each press takes a place in the queue, so only 33 count.
TEST_F(InputDeviceTest, RepeatedHitsOfOneKeyFillTheQueueToo) {
    for (int i = 0; i < 40; ++i) {
        Press(70);
        Release(70);
    }
    EXPECT_EQ(input::KeyHit(70), 33);
    NextUpdate();
    EXPECT_EQ(input::KeyHit(70), 0);
}

TEST_F(InputDeviceTest, CodesOutsideTheKeySpaceAreNeverDown) {
    // 0, negatives and codes from 512 up are refused, while 511 is accepted further down.
    const int outside[] = {0, 512, -1, 513, 100000, -100000};
    for (int code : outside) {
        Press(code);
        EXPECT_FALSE(input::KeyDown(code)) << code;
        EXPECT_EQ(input::KeyHit(code), 0) << code;
    }
    // None of them used up a place in the hit queue.
    for (int code = 200; code < 233; ++code) Press(code);
    // Codes 200 to 232 are 33 presses, and the 33rd still hits. So none of the six refused codes
    // above took a place.
    EXPECT_EQ(input::KeyHit(232), 1);
    // The top of the key space is an ordinary key.
    NextUpdate();
    Press(511);
    EXPECT_TRUE(input::KeyDown(511));
    EXPECT_EQ(input::KeyHit(511), 1);
}

// ---- characters -------------------------------------------------------

TEST_F(InputDeviceTest, CharactersComeBackInOrderThenZero) {
    // 65536 + 39 is the character the GLFW host sends for right arrow, and 8 is the one it sends
    // for Backspace. Both pass through unchanged.
    const int typed[] = {'h', 'i', 65536 + 39, 8};
    for (int character : typed) Type(character);
    for (int character : typed) EXPECT_EQ(input::GetChar(), character);
    // Once the queue is empty, every read gives 0.
    EXPECT_EQ(input::GetChar(), 0);
    EXPECT_EQ(input::GetChar(), 0);
}

TEST_F(InputDeviceTest, The33rdCharacterOfAnUpdateIsLost) {
    // Thirty-three characters against a queue of 32: the last one, 'a' + 32, is dropped.
    for (int i = 0; i < 33; ++i) Type('a' + i);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(input::GetChar(), 'a' + i);
    EXPECT_EQ(input::GetChar(), 0);

    NextUpdate();
    EXPECT_EQ(input::GetChar(), 0);  // unread characters do not survive the update
    Type('z');
    EXPECT_EQ(input::GetChar(), 'z');
}

TEST_F(InputDeviceTest, UnreadCharactersAreDroppedAtTheEndOfTheUpdate) {
    Type('q');
    NextUpdate();
    EXPECT_EQ(input::GetChar(), 0);
}

// ---- mouse and touch ----------------------------------------------------

TEST(InputDeviceTwinTest, LeftButtonAndFingerZeroAreOneKey) {
    // Plain function pointers are enough because the lambdas capture nothing.
    struct Case {
        const char* name;
        void (*press)(InputHost&);
        void (*release)(InputHost&);
    };
    const Case cases[] = {
        {"mouse", [](InputHost& h) { h.MouseEvent(kMouseDownEvent, 0, 10, 20); },
         [](InputHost& h) { h.MouseEvent(kMouseUpEvent, 0, 10, 20); }},
        {"touch", [](InputHost& h) { h.TouchEvent(kTouchDownEvent, 0, 10, 20); },
         [](InputHost& h) { h.TouchEvent(kTouchUpEvent, 0, 10, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host per case resets the module globals, so the mouse case cannot leak into the
        // touch case.
        InputHost host;
        c.press(host);
        EXPECT_TRUE(input::KeyDown(1));
        // Code 384 is finger 0's key, and both events set it together with code 1.
        EXPECT_TRUE(input::KeyDown(384));
        EXPECT_TRUE(input::MouseDown(0));
        EXPECT_TRUE(input::TouchDown(0));
        EXPECT_EQ(input::KeyHit(1), 1);
        EXPECT_EQ(input::KeyHit(384), 1);
        EXPECT_EQ(input::MouseHit(0), 1);
        // The pointer and finger 0 share one position: the mouse sets TouchY(0), and the touch
        // sets MouseX.
        EXPECT_EQ(input::MouseX(), 10);
        EXPECT_EQ(input::TouchY(0), 20);
        c.release(host);
        EXPECT_FALSE(input::KeyDown(1));
        EXPECT_FALSE(input::KeyDown(384));
    }
}

// Button index b becomes key code b + 1. MouseDown and MouseHit take the index, KeyDown the code.
TEST_F(InputDeviceTest, RightAndMiddleButtonsAreCodesTwoAndThree) {
    host.MouseEvent(kMouseDownEvent, 1, 0, 0);
    host.MouseEvent(kMouseDownEvent, 2, 0, 0);
    EXPECT_TRUE(input::KeyDown(2));
    EXPECT_TRUE(input::KeyDown(3));
    EXPECT_TRUE(input::MouseDown(2));
    EXPECT_FALSE(input::KeyDown(1));
    EXPECT_FALSE(input::KeyDown(384));
    host.MouseEvent(kMouseUpEvent, 1, 0, 0);
    EXPECT_FALSE(input::MouseDown(1));
    EXPECT_EQ(input::MouseHit(1), 1);
}

TEST_F(InputDeviceTest, PointerFollowsMovesAndPressesButNotReleases) {
    // Button -1 marks a plain move, which sets the position without pressing anything.
    host.MouseEvent(kMouseMoveEvent, -1, 5, 6);
    EXPECT_EQ(input::MouseX(), 5);
    EXPECT_EQ(input::MouseY(), 6);
    EXPECT_EQ(input::TouchX(0), 5);
    EXPECT_EQ(input::TouchY(0), 6);
    EXPECT_FALSE(input::MouseDown(0));

    host.MouseEvent(kMouseDownEvent, 1, 7, 8);
    EXPECT_EQ(input::MouseX(), 7);
    // The release's coordinates are ignored, so the pointer stays at the press's 7, 8.
    host.MouseEvent(kMouseUpEvent, 1, 99, 99);
    EXPECT_EQ(input::MouseX(), 7);
    EXPECT_EQ(input::MouseY(), 8);
}

TEST_F(InputDeviceTest, OtherFingersKeepTheirOwnPlaceAndLeaveThePointer) {
    host.MouseEvent(kMouseMoveEvent, -1, 1, 2);
    // Finger f is key code 384 + f: finger 5 gives 389.
    host.TouchEvent(kTouchDownEvent, 5, 30, 40);
    EXPECT_TRUE(input::TouchDown(5));
    EXPECT_TRUE(input::KeyDown(389));
    EXPECT_FALSE(input::TouchDown(0));
    EXPECT_EQ(input::TouchX(5), 30);
    EXPECT_EQ(input::MouseX(), 1);

    host.TouchEvent(kTouchMoveEvent, 5, 31, 41);
    // The up event's coordinates are ignored; the finger keeps its last move at 31, 41.
    host.TouchEvent(kTouchUpEvent, 5, 0, 0);
    EXPECT_FALSE(input::TouchDown(5));
    EXPECT_EQ(input::TouchX(5), 31);
    EXPECT_EQ(input::TouchY(5), 41);

    // A move of finger 0 also moves the pointer.
    host.TouchEvent(kTouchMoveEvent, 0, 50, 60);
    EXPECT_EQ(input::MouseX(), 50);
    EXPECT_EQ(input::MouseY(), 60);
}

TEST_F(InputDeviceTest, FingersAndButtonsOutsideTheirRangeAreIgnored) {
    // Finger 32 and button 511 are past the top of their ranges, and -1 and -2 are below them.
    // None may press a key.
    host.TouchEvent(kTouchDownEvent, 32, 1, 1);
    host.TouchEvent(kTouchDownEvent, -1, 1, 1);
    host.MouseEvent(kMouseDownEvent, 511, 1, 1);
    host.MouseEvent(kMouseDownEvent, -2, 1, 1);
    for (int code = 0; code < kKeyCodeCount; ++code) EXPECT_FALSE(input::KeyDown(code)) << code;
    EXPECT_EQ(input::TouchX(32), 0);
    EXPECT_EQ(input::TouchY(-1), 0);
    EXPECT_FALSE(input::TouchDown(128));
    EXPECT_FALSE(input::TouchDown(2147483647));
    EXPECT_FALSE(input::MouseDown(511));
    EXPECT_FALSE(input::MouseDown(2147483647));
    // INT_MIN written this way because the literal 2147483648 is not an int.
    EXPECT_EQ(input::MouseHit(-2147483647 - 1), 0);
}

TEST_F(InputDeviceTest, AccelerometerEventsSetTheAcceleration) {
    host.MotionEvent(kAccelEvent, 0, 0.25f, -0.5f, 1.0f);
    EXPECT_EQ(input::AccelX(), 0.25f);
    EXPECT_EQ(input::AccelY(), -0.5f);
    // Only the accelerometer kind sets the acceleration; other motion kinds leave it unchanged.
    host.MotionEvent(kTouchMoveEvent, 0, 9, 9, 9);  // not an acceleration
    EXPECT_EQ(input::AccelX(), 0.25f);
}

TEST_F(InputDeviceTest, KeyboardSwitchReachesTheHost) {
    EXPECT_TRUE(input::EnableKeyboard());
    EXPECT_TRUE(host.KeyboardEnabled());
    EXPECT_TRUE(input::DisableKeyboard());
    EXPECT_FALSE(host.KeyboardEnabled());
}

// ---- joystick units -----------------------------------------------------

TEST_F(InputDeviceTest, JoyDownOfButtonThreeUnitTwoReadsCode323) {
    // Units 0 to 2 answer. Button b of unit u is code 256 + 32u + b: button 3 of unit 2 is 256 +
    // 64 + 3 = 323.
    host.presentUnits = 3;
    host.pads[2].buttons[3] = true;
    host.BeginUpdate();
    EXPECT_TRUE(input::JoyDown(3, 2));
    EXPECT_TRUE(input::KeyDown(323));
    EXPECT_EQ(input::JoyHit(3, 2), 1);
    EXPECT_FALSE(input::JoyDown(3, 1));
    EXPECT_FALSE(input::JoyDown(2, 2));

    host.pads[2].buttons[3] = false;
    // The pad no longer holds the button, but a key event for code 323 still reads as that
    // joystick button.
    host.KeyEvent(kKeyDownEvent, 323);  // the same code from any source
    EXPECT_TRUE(input::JoyDown(3, 2));
}

TEST_F(InputDeviceTest, JoyButtonHitsOnceWhileHeldAndReleasesWithThePad) {
    host.presentUnits = 1;
    host.pads[0].buttons[0] = true;
    const int expectedHits[] = {1, 0, 0};
    for (int hits : expectedHits) {
        // Each BeginUpdate polls the pad again, which still holds the button, so only the first
        // update hits.
        host.BeginUpdate();
        EXPECT_TRUE(input::JoyDown(0, 0));
        EXPECT_EQ(input::JoyHit(0, 0), hits);
        host.EndUpdate();
    }
    host.pads[0].buttons[0] = false;
    host.BeginUpdate();
    EXPECT_FALSE(input::JoyDown(0, 0));
}

TEST_F(InputDeviceTest, OnlyUnitZeroConnectedLeavesUnitOneUpAndUnpolledBeyond) {
    host.presentUnits = 1;
    // Stick 1's X on unit 0, read back as JoyX(1, 0).
    host.pads[0].joyX[1] = 0.5f;
    host.BeginUpdate();
    EXPECT_FALSE(input::JoyDown(0, 1));
    EXPECT_EQ(input::JoyX(1, 0), 0.5f);
    // Polling stops at the first unit that does not answer: unit 0 answers, unit 1 is polled and
    // fails, and units 2 and 3 are never asked.
    const int expectedPolls[] = {1, 1, 0, 0};
    for (int unit = 0; unit < kJoyUnits; ++unit) EXPECT_EQ(host.polls[unit], expectedPolls[unit]) << unit;
}

TEST_F(InputDeviceTest, UnitZeroAbsentStopsThePolling) {
    host.BeginUpdate();
    // With no unit present, unit 0 is the one failed poll.
    EXPECT_EQ(host.polls[0], 1);
    EXPECT_EQ(host.polls[1], 0);
}

TEST_F(InputDeviceTest, SticksReadTheirUnitAndStick) {
    host.presentUnits = 4;
    host.pads[3].joyX[0] = -0.25f;
    host.pads[3].joyY[1] = 0.75f;
    host.BeginUpdate();
    EXPECT_EQ(input::JoyX(0, 3), -0.25f);
    EXPECT_EQ(input::JoyY(1, 3), 0.75f);
    // A stick axis the pad never set reads 0.
    EXPECT_EQ(input::JoyY(0, 3), 0.0f);
    // Sticks and units that do not exist read as centred.
    EXPECT_EQ(input::JoyX(2, 3), 0.0f);
    EXPECT_EQ(input::JoyX(0, 4), 0.0f);
    EXPECT_EQ(input::JoyY(-1, 0), 0.0f);
}

// A pad pulled out mid-press would otherwise hold its button and stick for
// the rest of the run.
TEST_F(InputDeviceTest, PadPulledOutWhileHeldReadsReleasedAndCentred) {
    host.presentUnits = 2;
    host.pads[1].buttons[9] = true;
    host.pads[1].joyX[0] = 1.0f;
    host.BeginUpdate();
    EXPECT_TRUE(input::JoyDown(9, 1));
    host.EndUpdate();

    // Unit 1 now fails its poll, and the button and stick it held must be cleared.
    host.presentUnits = 1;
    host.BeginUpdate();
    EXPECT_FALSE(input::JoyDown(9, 1));
    EXPECT_EQ(input::JoyX(0, 1), 0.0f);
}

// Button numbers and units beyond the pad layout would alias another unit's
// buttons, a touch finger or a close key.
TEST_F(InputDeviceTest, JoyButtonsOutsideTheLayoutDoNotExist) {
    // Code 288 = 256 + 32 is unit 1's button 0, so JoyDown(32, 0) must not read it as unit 0's
    // button 32.
    Press(256 + 32);  // unit 1, button 0
    // 384 = 256 + 4 * 32 would be unit 4's button 0, which must not exist.
    Press(384);       // finger 0
    host.device.KeyEvent(kKeyDownEvent, 416);  // straight to the device: the delegate would end the program
    const std::pair<int, int> buttonUnit[] = {{32, 0}, {0, 4}, {0, 5}, {-1, 0}, {0, -1}, {9, 9}, {2147483647, 3}};
    for (auto [button, unit] : buttonUnit) {
        EXPECT_FALSE(input::JoyDown(button, unit)) << button << "," << unit;
        EXPECT_EQ(input::JoyHit(button, unit), 0) << button << "," << unit;
    }
    // 383 = 256 + 3 * 32 + 31 is the last button of the last unit.
    Press(383);
    EXPECT_TRUE(input::JoyDown(31, 3));
}

}  // namespace
