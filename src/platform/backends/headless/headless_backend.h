#pragma once
// The headless backend: a virtual display for tests, 800 x 600 unless told
// another size.
//
// It implements: the frame (kept for the test to read), input that the test
// queues (mouse moves, clicks, keys, focus changes, close requests), the cursor
// shape and position, full screen and the window state as flags. With no input
// queued a wait passes a millisecond of time (a test clock moves on by it).

#include <deque>
#include <functional>

#include "platform/window/backend.h"

namespace plat {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend() : frame_(kScreenWidth, kScreenHeight) {}
    // An output of width x height pixels: the frame is made at the scale that
    // fits it (letterboxed as on a real screen; the frame is the picture
    // without the bars). Input stays in logical screen coordinates.
    void SetOutputSize(int width, int height);

    // --- its input ---
    void Queue(const InputEvent& event) { events_.push_back(event); }
    void MoveTo(Point p);
    void Click(Point p);
    void MouseDown(Point p);
    void MouseUp(Point p);
    // A key press and release; ch is the character it types (0 for none).
    void Press(uint32_t key, uint32_t ch = 0, bool repeat = false);
    // The same with a Ctrl key held.
    void PressWithControl(uint32_t key, uint32_t ch);
    // A letter or digit key, typing c.
    void Type(char c);
    void SetFocus(bool gained);
    void RequestClose();
    void SetMinimized(bool minimized) { minimized_ = minimized; }
    void SetOpenFails(bool fails) { openFails_ = fails; }
    void SetFullscreenFails(bool fails) { fullscreenFails_ = fails; }
    // Called with the whole frame after each present.
    void SetPresentObserver(std::function<void(const Surface&)> observer) { presentObserver_ = std::move(observer); }

    // --- what the program did ---
    const Surface& Frame() const { return frame_; }
    long PresentCount() const { return presents_; }
    CursorImage::Kind CursorKind() const { return cursorKind_; }
    Point CursorHotSpot() const { return cursorHotSpot_; }
    // The custom cursor's picture as it was given (empty for the others).
    const Surface& CursorPicture() const { return cursorPicture_; }
    bool Visible() const { return visible_; }
    bool Fullscreen() const { return fullscreen_; }
    long RaiseCount() const { return raises_; }
    bool Opened() const { return opened_; }
    bool InputQueued() const { return !events_.empty(); }

    // --- Backend ---
    bool Open(const char* title) override;
    void Close() override { opened_ = false; }
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    void Raise() override { ++raises_; }
    bool IsMinimized() override { return minimized_; }
    void Restore() override { minimized_ = false; }
    void SetIcon(const Surface&) override {}
    bool EnterFullscreen() override;
    void LeaveFullscreen() override { fullscreen_ = false; }
    DeviceScale FrameScale() const override { return scale_; }
    void Present(const Surface& frame, const std::vector<Rect>& changed) override;
    void SetCursor(const CursorImage& cursor) override;
    Point CursorPos() override { return pointer_; }
    bool PollEvent(InputEvent& event) override;
    bool PollIsCheap() const override { return true; }
    void WaitEvent(int timeoutMs) override;

private:
    Surface frame_;
    DeviceScale scale_;
    std::deque<InputEvent> events_;
    std::function<void(const Surface&)> presentObserver_;
    long presents_ = 0;
    Point pointer_;
    CursorImage::Kind cursorKind_ = CursorImage::Kind::Arrow;
    Point cursorHotSpot_;
    Surface cursorPicture_;
    bool visible_ = false;
    bool fullscreen_ = false;
    bool minimized_ = false;
    bool opened_ = false;
    bool openFails_ = false;
    bool fullscreenFails_ = false;
    long raises_ = 0;
};

}  // namespace plat
