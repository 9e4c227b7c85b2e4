// The SDL backend in this process on a private Xvfb with no window manager:
// focus, re-showing the last frame, waiting for events, and opening again.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <unistd.h>

#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

#include "platform/backends/sdl/sdl_backend.h"
#include "sdl_pattern.h"
#include "xvfb_fixture.h"

namespace {

using Type = plat::InputEvent::Type;
using Clock = std::chrono::steady_clock;

class SdlBackendXvfbTest : public XvfbTest {
protected:
    // The connection goes before the server does: Xlib ends the process when its server vanishes.
    void TearDown() override {
        backend_.Close();
        XvfbTest::TearDown();
    }

    // Takes events until one of type arrives or timeoutMs passes; the time it took, or -1.
    long long WaitFor(Type type, int timeoutMs) {
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < deadline) {
            plat::InputEvent e;
            while (backend_.PollEvent(e)) {
                seen_.push_back(e.type);
                if (e.type == type)
                    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            }
            backend_.WaitEvent(20);
        }
        return -1;
    }
    // Takes every event that arrives within ms.
    void Drain(int ms) { WaitFor(static_cast<Type>(-1), ms); }
    bool Seen(Type type) const {
        for (Type t : seen_)
            if (t == type) return true;
        return false;
    }
    std::string RootWindow() {
        CommandResult r = RunCommand({"xwininfo", "-root"}, Display());
        auto at = r.out.find("Window id: ");
        if (at == std::string::npos) return "";
        return r.out.substr(at + 11, r.out.find(' ', at + 11) - (at + 11));
    }

    plat::SdlBackend backend_;
    std::vector<Type> seen_;
};

TEST_F(SdlBackendXvfbTest, FocusFollowsShowRaiseAndHideWithoutAWindowManager) {
    ASSERT_NO_FATAL_FAILURE(StartServer(800, 600));
    if (IsSkipped()) return;
    setenv("DISPLAY", Display().c_str(), 1);
    ASSERT_TRUE(backend_.Open("Tintorel focus test"));
    EXPECT_FALSE(backend_.IsMinimized());

    // Hidden, the window neither has the focus nor shows; a frame presented now
    // must appear once it is shown.
    backend_.Present(ProbePattern(), {plat::Rect{0, 0, plat::kScreenWidth, plat::kScreenHeight}});
    Drain(300);
    EXPECT_FALSE(Seen(Type::FocusGained));

    backend_.Show();
    long long shown = WaitFor(Type::FocusGained, 3000);
    EXPECT_GE(shown, 0) << "no FocusGained after Show";
    EXPECT_TRUE(Seen(Type::Exposed) || WaitFor(Type::Exposed, 1000) >= 0);
    Drain(100);
    const ScreenImage screen = Capture();
    ASSERT_EQ(screen.width, 800);
    int wrong = 0;
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 3) wrong += screen.At(x, y) != (ProbePatternPixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(wrong, 0) << "the last frame was not shown again when the window appeared";

    // Focus taken away (to the root window), then Raise brings it back.
    const std::string root = RootWindow();
    ASSERT_FALSE(root.empty());
    Xdotool({"windowfocus", root});
    EXPECT_GE(WaitFor(Type::FocusLost, 3000), 0) << "no FocusLost when the focus moved to the root window";
    backend_.Raise();
    long long raised = WaitFor(Type::FocusGained, 3000);
    EXPECT_GE(raised, 0) << "no FocusGained after Raise";

    backend_.Hide();
    long long hidden = WaitFor(Type::FocusLost, 3000);
    EXPECT_GE(hidden, 0) << "no FocusLost after Hide";
    std::cout << "FocusGained " << shown << " ms after Show, " << raised << " ms after Raise; FocusLost " << hidden
              << " ms after Hide\n";

    // Closed, the backend can open again (the program's display switch may do so).
    backend_.Close();
    ASSERT_TRUE(backend_.Open("Tintorel focus test"));
    backend_.Show();
    EXPECT_GE(WaitFor(Type::FocusGained, 3000), 0);
}

// What the program prepares once it knows it can show itself runs once, in
// the Open that finds the display, before the window exists.
TEST_F(SdlBackendXvfbTest, WhatWaitsForADisplayRunsOnceBeforeTheWindowIsMade) {
    ASSERT_NO_FATAL_FAILURE(StartServer(800, 600));
    if (IsSkipped()) return;
    setenv("DISPLAY", Display().c_str(), 1);
    int nFound = 0;
    bool bWindowThen = true;
    backend_.WhenDisplayFound([&] {
        ++nFound;
        bWindowThen = !FindWindow("Tintorel found test").empty();
    });
    ASSERT_TRUE(backend_.Open("Tintorel found test"));
    ASSERT_FALSE(FindWindow("Tintorel found test").empty()) << "the (hidden) window is found once made";
    EXPECT_EQ(nFound, 1);
    EXPECT_FALSE(bWindowThen) << "it ran after the window was made";
    backend_.Close();
    ASSERT_TRUE(backend_.Open("Tintorel found test"));
    EXPECT_EQ(nFound, 1) << "once, not at every Open";
}

TEST_F(SdlBackendXvfbTest, WaitEventLeavesTheEventForPollEvent) {
    ASSERT_NO_FATAL_FAILURE(StartServer(800, 600));
    if (IsSkipped()) return;
    setenv("DISPLAY", Display().c_str(), 1);
    ASSERT_TRUE(backend_.Open("Tintorel wait test"));
    backend_.Present(ProbePattern(), {plat::Rect{0, 0, plat::kScreenWidth, plat::kScreenHeight}});
    backend_.Show();
    Drain(500);

    // Nothing happens: the wait ends by its timeout.
    auto start = Clock::now();
    backend_.WaitEvent(100);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    plat::InputEvent e;
    EXPECT_FALSE(backend_.PollEvent(e));

    Xdotool({"mousemove", "321", "123"});
    // Long enough for the event to arrive, so the wait ends because of it.
    start = Clock::now();
    backend_.WaitEvent(5000);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
    bool moved = false;
    while (backend_.PollEvent(e))
        if (e.type == Type::MouseMove && e.pos == plat::Point{321, 123}) moved = true;
    EXPECT_TRUE(moved);
    EXPECT_EQ(backend_.CursorPos(), (plat::Point{321, 123}));
}

// The wake-up descriptor (the session's request to end) ends a long wait,
// given before the window opens as the program gives it.
TEST_F(SdlBackendXvfbTest, WaitEventEndsOnceTheWakeUpDescriptorIsReadable) {
    ASSERT_NO_FATAL_FAILURE(StartServer(800, 600));
    if (IsSkipped()) return;
    setenv("DISPLAY", Display().c_str(), 1);
    int wake[2];
    ASSERT_EQ(pipe(wake), 0);
    backend_.WakeOn(wake[0]);
    ASSERT_TRUE(backend_.Open("Tintorel wake test"));
    backend_.Present(ProbePattern(), {plat::Rect{0, 0, plat::kScreenWidth, plat::kScreenHeight}});
    backend_.Show();
    Drain(500);

    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const char byte = 1;
        EXPECT_EQ(write(wake[1], &byte, 1), 1);
    });
    const auto start = Clock::now();
    backend_.WaitEvent(10000);
    const auto waited = Clock::now() - start;
    writer.join();
    EXPECT_GE(waited, std::chrono::milliseconds(150)) << "nothing else ended the wait";
    EXPECT_LT(waited, std::chrono::seconds(3));
    backend_.Close();
    close(wake[0]);
    close(wake[1]);
}

TEST_F(SdlBackendXvfbTest, LeavingFullScreenGivesTheWindowItsPlaceBack) {
    ASSERT_NO_FATAL_FAILURE(StartServer(1000, 600));
    if (IsSkipped()) return;
    setenv("DISPLAY", Display().c_str(), 1);
    ASSERT_TRUE(backend_.Open("Tintorel layout test"));
    ASSERT_TRUE(backend_.EnterFullscreen());
    backend_.Show();
    backend_.Present(ProbePattern(), {plat::Rect{0, 0, plat::kScreenWidth, plat::kScreenHeight}});
    Drain(300);
    const std::string window = FindWindow("Tintorel layout test");
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(Geometry(window), "1000x600+0+0");
    EXPECT_EQ(Capture().At(100, 0), ProbePatternPixel(0, 0) & 0xFFFFFF);

    backend_.LeaveFullscreen();
    backend_.Present(ProbePattern(), {plat::Rect{0, 0, plat::kScreenWidth, plat::kScreenHeight}});
    Drain(300);
    EXPECT_EQ(Geometry(window), "800x600+0+0");
    const ScreenImage screen = Capture();
    EXPECT_EQ(screen.At(0, 0), ProbePatternPixel(0, 0) & 0xFFFFFF);
    EXPECT_EQ(screen.At(799, 599), ProbePatternPixel(799, 599) & 0xFFFFFF);

    // Full screen again, from the windowed state: the new size is reported
    // as an exposure, and the frame presented then lands at its new place,
    // the bars black.
    ASSERT_TRUE(backend_.EnterFullscreen());
    seen_.clear();
    Drain(300);
    EXPECT_TRUE(Seen(Type::Exposed));
    backend_.Present(ProbePattern(), {plat::Rect{0, 0, 1, 1}});
    Drain(300);
    EXPECT_EQ(Geometry(window), "1000x600+0+0");
    const ScreenImage again = Capture();
    EXPECT_EQ(again.At(899, 599), ProbePatternPixel(799, 599) & 0xFFFFFF);
    EXPECT_EQ(again.At(50, 300), 0u);
    EXPECT_EQ(again.At(950, 300), 0u);
}

}  // namespace
