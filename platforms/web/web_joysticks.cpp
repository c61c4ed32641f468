// The browser's joysticks: the Gamepad API as the JoystickSource that
// PollJoystick reads. A pad the browser reports with its standard mapping is
// a controller with a mapping, so it gets the same arrangement as a mapped pad
// on the desktop; any other pad is read raw (the browser reports no hats).
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

#include "platforms/glfw/joystick.h"
#include "platforms/web/web_host.h"

namespace {

// The standard mapping's button numbers.
enum StandardButton {
    kStdA, kStdB, kStdX, kStdY, kStdLeftBumper, kStdRightBumper, kStdLeftTrigger, kStdRightTrigger,
    kStdBack, kStdStart, kStdLeftThumb, kStdRightThumb, kStdUp, kStdDown, kStdLeft, kStdRight, kStdGuide
};

constexpr int kStdButtonCount = 17;

class GamepadApiJoysticks : public JoystickSource {
public:
    // PollJoystick asks about every id in turn, starting at 0 once per
    // update: the browser's snapshot is taken then, so one update sees one.
    bool Present(int id) override {
        if (id == 0) sampled = emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS;
        return Read(id) != nullptr;
    }

    int Axes(int id, float* axes, int max) override {
        const EmscriptenGamepadEvent* pad = Read(id);
        if (!pad) return 0;
        int n = std::min(pad->numAxes, max);
        for (int i = 0; i < n; ++i) axes[i] = static_cast<float>(pad->axis[i]);
        return n;
    }

    int Buttons(int id, unsigned char* buttons, int max) override {
        const EmscriptenGamepadEvent* pad = Read(id);
        if (!pad) return 0;
        int n = std::min(pad->numButtons, max);
        for (int i = 0; i < n; ++i) buttons[i] = pad->digitalButton[i] ? 1 : 0;
        return n;
    }

    int Hats(int, unsigned char*, int) override { return 0; }

    bool Gamepad(int id, GamepadState* state) override {
        const EmscriptenGamepadEvent* pad = Read(id);
        if (!pad || strcmp(pad->mapping, "standard") != 0 || pad->numButtons < kStdButtonCount - 1 ||
            pad->numAxes < 4)
            return false;
        using G = GamepadState;
        constexpr struct {
            G::Button to;
            StandardButton from;
        } kButtons[] = {
            {G::kA, kStdA},           {G::kB, kStdB},
            {G::kX, kStdX},           {G::kY, kStdY},
            {G::kLeftBumper, kStdLeftBumper}, {G::kRightBumper, kStdRightBumper},
            {G::kBack, kStdBack},     {G::kStart, kStdStart},
            {G::kLeftThumb, kStdLeftThumb}, {G::kRightThumb, kStdRightThumb},
            {G::kDpadUp, kStdUp},     {G::kDpadRight, kStdRight},
            {G::kDpadDown, kStdDown}, {G::kDpadLeft, kStdLeft},
        };
        for (const auto& button : kButtons) state->buttons[button.to] = pad->digitalButton[button.from] ? 1 : 0;
        state->buttons[G::kGuide] = pad->numButtons > kStdGuide && pad->digitalButton[kStdGuide] ? 1 : 0;
        for (int axis : {G::kLeftX, G::kLeftY, G::kRightX, G::kRightY})
            state->axes[axis] = static_cast<float>(pad->axis[axis]);
        // The browser reports triggers as buttons 0..1; mapped triggers are axes -1..1.
        state->axes[G::kLeftTrigger] = static_cast<float>(pad->analogButton[kStdLeftTrigger] * 2.0 - 1.0);
        state->axes[G::kRightTrigger] = static_cast<float>(pad->analogButton[kStdRightTrigger] * 2.0 - 1.0);
        return true;
    }

private:
    const EmscriptenGamepadEvent* Read(int id) {
        if (!sampled || id < 0 || id >= kJoystickIds || id >= emscripten_get_num_gamepads()) return nullptr;
        if (emscripten_get_gamepad_status(id, &status) != EMSCRIPTEN_RESULT_SUCCESS || !status.connected)
            return nullptr;
        return &status;
    }

    bool sampled = false;
    EmscriptenGamepadEvent status = {};
};

}  // namespace

JoystickSource& WebJoysticks() {
    static GamepadApiJoysticks joysticks;
    return joysticks;
}
