// The quiet peek with a display that is dear to ask (as a real one is): the
// fill peeks after every pixel, the wipe once a frame. A peek a frame after
// the last one must ask the display, so that what came meanwhile (the program
// switched away, the display gone) is seen within that frame; peeks a few
// nanoseconds apart must not ask it more than once a millisecond.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <thread>

#include "platform/window/backend.h"
#include "platform/window/window.h"

using namespace plat;
using Clock = std::chrono::steady_clock;

namespace {

class DearBackend final : public Backend {
public:
    bool Open(const char*) override { return true; }
    void Close() override {}
    void Show() override {}
    void Hide() override {}
    void Raise() override {}
    bool IsMinimized() override { return false; }
    void Restore() override {}
    void SetIcon(const Surface&) override {}
    bool EnterFullscreen() override { return true; }
    void LeaveFullscreen() override {}
    void Present(const Surface&, const std::vector<Rect>&) override {}
    void SetCursor(const CursorImage&) override {}
    Point CursorPos() override { return {}; }
    bool PollEvent(InputEvent& event) override {
        ++polls;
        if (events.empty()) return false;
        event = events.front();
        events.pop_front();
        return true;
    }
    void WaitEvent(int) override {}

    long polls = 0;
    std::deque<InputEvent> events;
};

int gActivations = 0;

LResult CountingProc(Window* w, uint32_t message, WParam wParam, LParam lParam) {
    if (message == WM_ACTIVATEAPP && wParam == 0) ++gActivations;
    return DefWindowProc(w, message, wParam, lParam);
}

class QuietPeek : public testing::Test {
protected:
    void SetUp() override {
        auto display = std::make_unique<DearBackend>();
        display_ = display.get();
        InstallBackend(std::move(display));
        static bool registered = RegisterClass(WindowClass{0, CountingProc, nullptr, nullptr, "quiet peek"});
        (void)registered;
        main_ = CreateWindowEx(0, "quiet peek", "", WS_POPUP, 0, 0, kScreenWidth, kScreenHeight, nullptr, 0, nullptr,
                               nullptr);
        ASSERT_NE(main_, nullptr);
        ShowWindow(main_, SW_SHOW);
        Msg m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
        gActivations = 0;
    }
    void TearDown() override {
        ShutdownWindows();
        InstallBackend(nullptr);
    }
    // One peek as the fill and the wipe make it, dispatching what it finds.
    void Peek() {
        Msg m;
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }

    DearBackend* display_ = nullptr;
    Window* main_ = nullptr;
};

TEST_F(QuietPeek, APeekAFrameAfterTheLastAsksTheDisplayAndDeliversWhatCame) {
    for (int frame = 0; frame < 100; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        const long pollsBefore = display_->polls;
        InputEvent lost;
        lost.type = InputEvent::Type::FocusLost;
        display_->events.push_back(lost);
        Peek();
        EXPECT_GT(display_->polls, pollsBefore) << "frame " << frame;
        EXPECT_EQ(gActivations, frame + 1) << "the switch away at frame " << frame << " waits";
        InputEvent gained;
        gained.type = InputEvent::Type::FocusGained;
        display_->events.push_back(gained);
        Peek();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Peek();
    }
}

TEST_F(QuietPeek, PeeksAfterEveryPixelAskTheDisplayAtMostOnceAMillisecond) {
    Peek();
    const long pollsBefore = display_->polls;
    const auto start = Clock::now();
    for (int pixel = 0; pixel < 300'000; ++pixel) Peek();
    const long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    EXPECT_LE(display_->polls - pollsBefore, ms + 1) << "in " << ms << " ms";
}

}  // namespace
