// Without a display the SDL backend says so and every other call stays harmless.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backends/sdl/sdl_backend.h"

namespace {

TEST(SdlBackendOpenTest, NoDisplayMeansOpenFailsAndNothingCrashes) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);

    plat::SdlBackend backend;
    int nFound = 0;
    backend.WhenDisplayFound([&] { ++nFound; });
    EXPECT_FALSE(backend.Open("Tintorel test"));
    EXPECT_FALSE(backend.FoundDisplay()) << "the program tells no display from a window it could not make";
    EXPECT_EQ(nFound, 0) << "nothing is prepared for a display that is not there";
    // The program's start-up may go on calling the backend; none of it may fail hard.
    backend.Show();
    backend.Raise();
    backend.Restore();
    EXPECT_FALSE(backend.IsMinimized());
    EXPECT_FALSE(backend.EnterFullscreen());
    backend.LeaveFullscreen();
    backend.SetIcon(plat::Surface(32, 32));
    backend.Present(plat::Surface(800, 600), {plat::Rect{0, 0, 800, 600}});
    plat::CursorImage cursor;
    cursor.kind = plat::CursorImage::Kind::Wait;
    backend.SetCursor(cursor);
    plat::InputEvent e;
    EXPECT_FALSE(backend.PollEvent(e));
    backend.WaitEvent(10);
    backend.Hide();
    backend.Close();
    EXPECT_FALSE(backend.Open("Tintorel test"));
}

}  // namespace
