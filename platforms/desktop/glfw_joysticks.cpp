// The desktops' joysticks (Linux and Windows): GLFW 3's devices, hats and
// controller mappings as the JoystickSource that PollJoystick reads by default.
#include <GLFW/glfw3.h>

#include <algorithm>
#include <iterator>

#include "platforms/glfw/joystick.h"

namespace {

static_assert(GLFW_HAT_UP == kHatUp && GLFW_HAT_RIGHT == kHatRight && GLFW_HAT_DOWN == kHatDown &&
              GLFW_HAT_LEFT == kHatLeft);
static_assert(GLFW_GAMEPAD_BUTTON_LAST + 1 == GamepadState::kButtonCount &&
              GLFW_GAMEPAD_BUTTON_DPAD_LEFT == GamepadState::kDpadLeft &&
              GLFW_GAMEPAD_BUTTON_GUIDE == GamepadState::kGuide);
static_assert(GLFW_GAMEPAD_AXIS_LAST + 1 == GamepadState::kAxisCount &&
              GLFW_GAMEPAD_AXIS_RIGHT_Y == GamepadState::kRightY &&
              GLFW_GAMEPAD_AXIS_LEFT_TRIGGER == GamepadState::kLeftTrigger);

template <typename T>
int CopyOut(const T* from, int count, T* to, int max) {
    if (!from || count <= 0) return 0;
    int n = std::min(count, max);
    std::copy(from, from + n, to);
    return n;
}

class Glfw3Joysticks : public JoystickSource {
public:
    bool Present(int id) override { return glfwJoystickPresent(id) == GLFW_TRUE; }

    int Axes(int id, float* axes, int max) override {
        int count = 0;
        const float* values = glfwGetJoystickAxes(id, &count);
        return CopyOut(values, count, axes, max);
    }

    // GLFW 3 appends four buttons per hat by default; they are dropped here
    // because the report rebuilds them in another order.
    int Buttons(int id, unsigned char* buttons, int max) override {
        int count = 0, hats = 0;
        const unsigned char* values = glfwGetJoystickButtons(id, &count);
        glfwGetJoystickHats(id, &hats);
        return CopyOut(values, count - 4 * hats, buttons, max);
    }

    int Hats(int id, unsigned char* hats, int max) override {
        int count = 0;
        const unsigned char* values = glfwGetJoystickHats(id, &count);
        return CopyOut(values, count, hats, max);
    }

    bool Gamepad(int id, GamepadState* state) override {
        GLFWgamepadstate pad;
        if (glfwGetGamepadState(id, &pad) != GLFW_TRUE) return false;
        std::copy(std::begin(pad.buttons), std::end(pad.buttons), state->buttons);
        std::copy(std::begin(pad.axes), std::end(pad.axes), state->axes);
        return true;
    }
};

}  // namespace

JoystickSource& DesktopJoysticks() {
    static Glfw3Joysticks joysticks;
    return joysticks;
}
