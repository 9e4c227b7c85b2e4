#pragma once
// The display backend on SDL2.
//
// - one window, 800 x 600, made hidden by Open: borderless, to be made full
//   screen, or an ordinary resizable window with the desktop's frame
// - full screen on the desktop (no mode change); the frame is made at the
//   scale that fits the window with its aspect kept (FrameScale), centred;
//   pointer and touch positions mapped back to logical frame pixels in
//   windowed and full-screen mode
// - frames shown pixel for pixel through a presenter (sdl_presenter.h): only
//   the changed rectangles of each frame go to the display; the last one is
//   shown again whenever the window is exposed
// - Raise also hands the window the input focus, so it works where no window
//   manager does it (Xvfb)
// - the arrow and wait cursors from the system, the program's own as a colour cursor
// - a wait for events that blocks, with no polling, until one comes, the
//   timeout passes, another thread calls Wake, or the descriptor given to
//   WakeOn turns readable; Wake may come at any time, also while Close runs
// - an X protocol error never ends the program (sdl_x_errors.h)
// - a lost display (X server or Wayland compositor gone) is reported, never
//   waited on, also when it goes while the program first shows itself
// - gamepads, when asked for, read as keys (sdl_game_controllers.h)
//
// Only the video subsystem (and the game-controller one, for gamepads) is
// started and stopped here; others (audio) start their own.

#include <array>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/backends/sdl/letterbox.h"
#include "platform/backends/sdl/sdl_display_loss.h"
#include "platform/backends/sdl/sdl_event_translator.h"
#include "platform/backends/sdl/sdl_game_controllers.h"
#include "platform/backends/sdl/sdl_handle.h"
#include "platform/backends/sdl/sdl_presenter.h"
#include "platform/backends/sdl/sdl_wake_watcher.h"
#include "platform/window/backend.h"

namespace plat {

class SdlBackend final : public Backend {
public:
    // windowed: the ordinary, resizable window instead of the borderless one.
    explicit SdlBackend(bool windowed = false) : windowed_(windowed) {}
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool Open(const char* title) override;
    bool FoundDisplay() const override { return foundDisplay_; }
    void Close() override;
    void Show() override;
    void Hide() override;
    void Raise() override;
    bool IsMinimized() override;
    void Restore() override;
    void SetIcon(const Surface& icon) override;

    bool EnterFullscreen() override;
    void LeaveFullscreen() override;

    DeviceScale FrameScale() const override;
    void Present(const Surface& frame, const std::vector<Rect>& changed) override;
    void SetCursor(const CursorImage& cursor) override;
    Point CursorPos() override;

    bool PollEvent(InputEvent& event) override;
    void WaitEvent(int timeoutMs) override;
    void Wake() override;
    void WakeOn(int fd) override;
    // Runs fn once, in the first Open that finds a display, before the window
    // is made: what the program prepares only where it can show itself.
    void WhenDisplayFound(std::function<void()> fn) { whenDisplayFound_ = std::move(fn); }
    // From the next Open on, gamepads are read as the keys they stand for.
    void UseGamepads(bool use) { useGamepads_ = use; }

private:
    // The frame's place in the window, in window coordinates (those of mouse events).
    Letterbox WindowLetterbox() const;
    // Shows the frame presented last again.
    void Redraw();
    bool SameCustomCursor(const CursorImage& cursor) const;

    bool windowed_ = false;
    bool videoStarted_ = false;
    bool foundDisplay_ = true;
    int wakeFd_ = -1;
    std::function<void()> whenDisplayFound_;
    SdlWakeWatcher wakeWatcher_;
    // From Open until the first frame is on the screen.
    SdlStartupWatch startupWatch_;
    SdlPtr<SDL_Window> window_;
    std::unique_ptr<SdlPresenter> presenter_;
    bool hasFrame_ = false;
    // Whether SDL's events run, so that Wake may push one (from any thread);
    // held while it does, so that Close waits for a push under way.
    std::mutex wakeLock_;
    bool canWake_ = false;
    Point windowedPos_;  // where the window goes back to when it leaves full-screen

    // One cursor per CursorImage::Kind, made when first asked for.
    std::array<SdlPtr<SDL_Cursor>, 3> cursors_;
    // What the custom cursor was made from, to tell a new picture from the same one.
    std::vector<uint32_t> customPixels_;
    int customWidth_ = 0;
    int customHeight_ = 0;
    Point customHotSpot_;

    SdlEventTranslator translator_;
    Point cursorPos_;
    bool useGamepads_ = false;
    SdlGameControllers gamepads_;
};

}  // namespace plat
