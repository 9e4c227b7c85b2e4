// A gamepad on the SDL backend, made with SDL's virtual joystick, on a
// private Xvfb: what each button and the left stick stand for, and nothing of
// a gamepad where the program was not asked to read one.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <SDL.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_backend.h"
#include "xvfb_fixture.h"

namespace {

using Type = plat::InputEvent::Type;

// A key event as the test writes it down.
struct KEY {
    bool bDown;
    uint32_t key;
    bool bShift = false;
    friend bool operator==(const KEY&, const KEY&) = default;
};
void PrintTo(const KEY& k, std::ostream* os) {
    *os << (k.bDown ? "down " : "up ") << k.key << (k.bShift ? " with Shift" : "");
}

// One change on the pad: a button pressed or let go, or the left stick moved.
struct PAD_CHANGE {
    int nButton = -1;  // SDL_GameControllerButton, or -1 for the stick
    bool bPressed = false;
    int nAxis = 0;  // SDL_GameControllerAxis
    int nValue = 0;
    std::vector<KEY> expected;
};

struct PAD_CASE {
    const char* name;
    std::vector<PAD_CHANGE> changes;
};
void PrintTo(const PAD_CASE& c, std::ostream* os) { *os << c.name; }

PAD_CHANGE Button(int nButton, bool bPressed, std::vector<KEY> expected) {
    PAD_CHANGE c;
    c.nButton = nButton;
    c.bPressed = bPressed;
    c.expected = std::move(expected);
    return c;
}
PAD_CHANGE Stick(int nAxis, int nValue, std::vector<KEY> expected) {
    PAD_CHANGE c;
    c.nAxis = nAxis;
    c.nValue = nValue;
    c.expected = std::move(expected);
    return c;
}

class Gamepad : public XvfbTest {
protected:
    void TearDown() override {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        if (bJoysticks_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        backend_.Close();
        XvfbTest::TearDown();
    }

    // Opens the backend, then plugs in a virtual pad with every button and axis.
    void Start(bool bUseGamepads) {
        ASSERT_NO_FATAL_FAILURE(StartServer(800, 600));
        if (IsSkipped()) return;
        setenv("DISPLAY", Display().c_str(), 1);
        backend_.UseGamepads(bUseGamepads);
        ASSERT_TRUE(backend_.Open("Tintorel gamepad test"));
        // SDL gives a pad's buttons and sticks to the window with the focus only.
        backend_.Show();
        ASSERT_TRUE(WaitForFocus()) << "the window never had the focus";
        // Without gamepads the backend starts no joysticks; the test's own pad needs them.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        bJoysticks_ = true;
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        Keys(300);
    }

    bool WaitForFocus() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            plat::InputEvent e;
            while (backend_.PollEvent(e))
                if (e.type == Type::FocusGained) return true;
            backend_.WaitEvent(20);
        }
        return false;
    }

    // The key events the backend gives within ms.
    std::vector<KEY> Keys(int ms) {
        std::vector<KEY> keys;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            plat::InputEvent e;
            while (backend_.PollEvent(e))
                if (e.type == Type::KeyDown || e.type == Type::KeyUp)
                    keys.push_back({e.type == Type::KeyDown, e.key, e.shift});
            backend_.WaitEvent(10);
        }
        return keys;
    }

    void Make(const PAD_CHANGE& change) {
        if (change.nButton >= 0)
            SDL_JoystickSetVirtualButton(joystick_, change.nButton, change.bPressed ? 1 : 0);
        else
            SDL_JoystickSetVirtualAxis(joystick_, change.nAxis, static_cast<Sint16>(change.nValue));
    }

    plat::SdlBackend backend_;
    bool bJoysticks_ = false;
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

class GamepadCases : public Gamepad, public testing::WithParamInterface<PAD_CASE> {};

TEST_P(GamepadCases, StandsForTheKeys) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    if (IsSkipped()) return;
    for (const PAD_CHANGE& change : GetParam().changes) {
        Make(change);
        EXPECT_EQ(Keys(200), change.expected)
            << "after the change to " << change.nButton << "/" << change.nAxis << " " << change.nValue;
    }
}

using plat::VK_DOWN, plat::VK_LEFT, plat::VK_RETURN, plat::VK_RIGHT, plat::VK_TAB, plat::VK_UP;

INSTANTIATE_TEST_SUITE_P(
    Pads, GamepadCases,
    testing::Values(PAD_CASE{"AIsEnter",
                             {Button(SDL_CONTROLLER_BUTTON_A, true, {{true, VK_RETURN}}),
                              Button(SDL_CONTROLLER_BUTTON_A, false, {{false, VK_RETURN}})}},
                    PAD_CASE{"TheDpadIsTheArrows",
                             {Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true, {{true, VK_UP}}),
                              Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false, {{false, VK_UP}}),
                              Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, {{true, VK_DOWN}}),
                              Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true, {{true, VK_LEFT}}),
                              Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, {{true, VK_RIGHT}})}},
                    PAD_CASE{"ShouldersAreTabAndShiftTab",
                             {Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true, {{true, VK_TAB}}),
                              Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false, {{false, VK_TAB}}),
                              Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true, {{true, VK_TAB, true}}),
                              Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false, {{false, VK_TAB, true}})}},
                    PAD_CASE{
                        "OtherButtonsAreNothing",
                        {Button(SDL_CONTROLLER_BUTTON_B, true, {}), Button(SDL_CONTROLLER_BUTTON_START, true, {})}},
                    // Pushed past the middle of its way it is the arrow held down, until
                    // it is most of the way back; swung across, the other arrow.
                    PAD_CASE{"TheLeftStickIsTheArrows",
                             {Stick(SDL_CONTROLLER_AXIS_LEFTX, 10000, {}),
                              Stick(SDL_CONTROLLER_AXIS_LEFTX, 20000, {{true, VK_RIGHT}}),
                              Stick(SDL_CONTROLLER_AXIS_LEFTX, 30000, {}), Stick(SDL_CONTROLLER_AXIS_LEFTX, 12000, {}),
                              Stick(SDL_CONTROLLER_AXIS_LEFTX, 5000, {{false, VK_RIGHT}}),
                              Stick(SDL_CONTROLLER_AXIS_LEFTX, -30000, {{true, VK_LEFT}}),
                              Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767, {{true, VK_RIGHT}}),
                              Stick(SDL_CONTROLLER_AXIS_LEFTX, 0, {{false, VK_RIGHT}}),
                              Stick(SDL_CONTROLLER_AXIS_LEFTY, -25000, {{true, VK_UP}}),
                              Stick(SDL_CONTROLLER_AXIS_LEFTY, 0, {{false, VK_UP}}),
                              Stick(SDL_CONTROLLER_AXIS_LEFTY, 25000, {{true, VK_DOWN}}),
                              Stick(SDL_CONTROLLER_AXIS_RIGHTX, 30000, {})}}),
    [](const testing::TestParamInfo<PAD_CASE>& info) { return std::string(info.param.name); });

// With the pointer, the usual way, the program reads no gamepad at all.
TEST_F(Gamepad, IsNothingWhereNoneIsAskedFor) {
    ASSERT_NO_FATAL_FAILURE(Start(false));
    if (IsSkipped()) return;
    Make(Button(SDL_CONTROLLER_BUTTON_A, true, {}));
    Make(Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, {}));
    EXPECT_TRUE(Keys(300).empty());
}

}  // namespace
