// X protocol errors met by the SDL backend in this process, on a private Xvfb.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>

#include "platform/backends/sdl/sdl_backend.h"
#include "sdl_pattern.h"
#include "xvfb_fixture.h"

// Xlib last: its macros (None, RootWindow) clash with names of the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

class SdlXErrorTest : public XvfbTest {
protected:
    // The connection goes before the server does.
    void TearDown() override {
        backend_.Close();
        XvfbTest::TearDown();
    }
    // Shows what came meanwhile, the frame among it.
    void Settle(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            plat::InputEvent e;
            while (backend_.PollEvent(e)) {
            }
            backend_.WaitEvent(20);
        }
    }

    plat::SdlBackend backend_;
};

// The display connection of the backend's window.
::Display* XDisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

// An X error is about one request: Xlib's own handler would end the process
// (through exit, tearing SDL down from inside SDL). A window that has gone is
// no fault at all; any other error is told, and the program goes on.
TEST_F(SdlXErrorTest, AnXErrorNeitherEndsTheProgramNorIsToldWhenItsWindowHasGone) {
    ASSERT_NO_FATAL_FAILURE(StartServer(800, 600));
    if (IsSkipped()) return;
    setenv("DISPLAY", Display().c_str(), 1);
    ASSERT_TRUE(backend_.Open("Tintorel error test"));
    backend_.Present(ProbePattern(), {plat::Rect{0, 0, plat::kScreenWidth, plat::kScreenHeight}});
    backend_.Show();
    Settle(300);
    ::Display* x = XDisplayOf(SDL_GetKeyboardFocus());  // the window, which a shown window takes
    ASSERT_NE(x, nullptr);

    // A message sent to a window of this connection that has since been destroyed.
    testing::internal::CaptureStderr();
    const ::Window gone = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(x, gone);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = gone;
    message.xclient.format = 8;
    XSendEvent(x, gone, False, NoEventMask, &message);
    XSync(x, False);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // A request that is wrong in itself: an atom that was never made.
    testing::internal::CaptureStderr();
    XFree(XGetAtomName(x, static_cast<Atom>(0x7ffffff0)));
    XSync(x, False);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("BadAtom"), std::string::npos) << told;

    // The window still shows the frames it is given.
    backend_.Present(ProbePattern(), {plat::Rect{0, 0, plat::kScreenWidth, plat::kScreenHeight}});
    Settle(200);
    EXPECT_EQ(Capture().At(400, 300) & 0xFFFFFF, ProbePatternPixel(400, 300) & 0xFFFFFF);
}

}  // namespace
