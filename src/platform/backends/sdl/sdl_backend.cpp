#include "platform/backends/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/backends/sdl/held_error_output.h"
#include "platform/backends/sdl/sdl_display_loss.h"
#include "platform/backends/sdl/sdl_picture.h"
#include "platform/backends/sdl/sdl_x_errors.h"

namespace plat {

namespace {

size_t CursorSlot(CursorImage::Kind kind) { return static_cast<size_t>(kind); }

// X11 takes the changed rectangles of the window's own surface through shared
// memory; elsewhere (Wayland) SDL has no such surface, and the renderer draws.
std::unique_ptr<SdlPresenter> MakePresenter(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "x11")
        if (auto surface = SdlSurfacePresenter::Make(window)) return surface;
    return SdlRendererPresenter::Make(window);
}

}  // namespace

SdlBackend::~SdlBackend() { Close(); }

bool SdlBackend::Open(const char* title) {
    Close();
    // Signals keep their usual meaning instead of turning into a close request
    // that a modal closing screen would then wait on.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Closing the window is reported once, as a window event, not again as SDL_QUIT.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The program stays full-screen behind other windows rather than minimising itself.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The first click on an inactive window is a click like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Touch arrives as the left mouse button; mouse clicks are never turned into touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    startupWatch_.Begin();
    WatchForDisplayLoss();
    KeepXErrorsFromEndingTheProgram();
    // Failures are left for the program to tell in its own words, and what
    // the video drivers that SDL tries say meanwhile ("XDG_RUNTIME_DIR is
    // invalid") is written out only when one of them found a display.
    HeldErrorOutput startOutput;
    foundDisplay_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    videoStarted_ = foundDisplay_;
    // Without a desktop SDL falls back to drivers that show nothing; a program
    // nobody can see is no use, unless such a driver was asked for by name.
    const char* driver = foundDisplay_ ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
        Close();
        foundDisplay_ = false;
    }
    startOutput.Release(foundDisplay_);
    if (!foundDisplay_) return false;
    // Again, should SDL's start have put a hook of its own in.
    WatchForDisplayLoss();
    if (useGamepads_) gamepads_.Start();
    if (whenDisplayFound_) std::exchange(whenDisplayFound_, nullptr)();
    // Keys are all the program reads; no text input or input method is wanted.
    SDL_StopTextInput();
    {
        std::lock_guard<std::mutex> lock(wakeLock_);
        canWake_ = true;
    }

    // An ordinary window is placed in the middle of the screen; the window
    // manager may move it.
    const int place = windowed_ ? SDL_WINDOWPOS_CENTERED : 0;
    const Uint32 style = windowed_ ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_BORDERLESS;
    window_.reset(SDL_CreateWindow(title, place, place, kScreenWidth, kScreenHeight, style | SDL_WINDOW_HIDDEN));
    startupWatch_.Watch(window_.get());
    if (window_) presenter_ = MakePresenter(window_.get());
    if (!presenter_) {
        Close();
        return false;
    }
    wakeWatcher_.Start(wakeFd_);
    // Smaller than half size the buttons would be too small to press. Set
    // once the presenter is made, whose renderer may make the window anew.
    if (windowed_) SDL_SetWindowMinimumSize(window_.get(), kScreenWidth / 2, kScreenHeight / 2);
    return true;
}

void SdlBackend::Close() {
    // First, before the window or SDL goes: no other thread is inside
    // SDL_PushEvent from here on, so every wake-up sent is on its way to the
    // server before the window's end is.
    {
        std::lock_guard<std::mutex> lock(wakeLock_);
        canWake_ = false;
    }
    startupWatch_.End();
    wakeWatcher_.Stop();
    gamepads_.Stop();
    for (auto& cursor : cursors_) cursor.reset();
    customPixels_.clear();
    presenter_.reset();
    window_.reset();
    hasFrame_ = false;
    translator_ = SdlEventTranslator();
    if (videoStarted_) {
        // Before SDL stops: a Close reached again from inside it (exit called
        // there, and this backend's owner destroyed by it) stops nothing twice.
        videoStarted_ = false;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Last one out: SDL's process-wide helpers (its D-Bus connection) go too.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

void SdlBackend::Show() {
    if (!window_) return;
    SDL_ShowWindow(window_.get());
    // A shown window takes the input focus, also where no window manager gives it.
    Raise();
}

void SdlBackend::Hide() {
    if (window_) SDL_HideWindow(window_.get());
}

void SdlBackend::Raise() {
    if (!window_) return;
    SDL_RaiseWindow(window_.get());
    // SDL_RaiseWindow only asks the window manager; without one nobody answers,
    // so the focus is also set directly. Fails harmlessly while hidden.
    SDL_SetWindowInputFocus(window_.get());
}

bool SdlBackend::IsMinimized() { return window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) != 0; }

void SdlBackend::Restore() {
    if (window_) SDL_RestoreWindow(window_.get());
}

void SdlBackend::SetIcon(const Surface& icon) {
    if (!window_ || icon.Width() == 0 || icon.Height() == 0) return;
    auto picture = MakeSdlPicture(icon.Data(), icon.Width(), icon.Height());
    if (picture) SDL_SetWindowIcon(window_.get(), picture.get());  // SDL keeps its own copy
}

bool SdlBackend::EnterFullscreen() {
    if (!window_) return false;
    if (!(SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN)) {
        SDL_GetWindowPosition(window_.get(), &windowedPos_.x, &windowedPos_.y);
        // Cover the display first: where no window manager acts on the
        // full-screen request (Xvfb), the window would otherwise keep its size
        // while SDL draws for the display's.
        SDL_Rect bounds;
        int display = SDL_GetWindowDisplayIndex(window_.get());
        if (display >= 0 && SdlOk(SDL_GetDisplayBounds(display, &bounds), "SDL_GetDisplayBounds")) {
            SDL_SetWindowPosition(window_.get(), bounds.x, bounds.y);
            SDL_SetWindowSize(window_.get(), bounds.w, bounds.h);
        }
    }
    bool ok = SdlOk(SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP), "SDL_SetWindowFullscreen");
    Redraw();
    return ok;
}

void SdlBackend::LeaveFullscreen() {
    if (!window_) return;
    if (!(SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN)) return;
    SdlOk(SDL_SetWindowFullscreen(window_.get(), 0), "SDL_SetWindowFullscreen");
    SDL_SetWindowSize(window_.get(), kScreenWidth, kScreenHeight);
    SDL_SetWindowPosition(window_.get(), windowedPos_.x, windowedPos_.y);
    Redraw();
}

DeviceScale SdlBackend::FrameScale() const { return WindowLetterbox().Scale(); }

void SdlBackend::Present(const Surface& frame, const std::vector<Rect>& changed) {
    if (!presenter_) return;
    const Letterbox box = WindowLetterbox();
    // A frame made for another size waits for the next one: the new size has
    // been reported, and the frame is made again at its scale.
    if (frame.Width() != box.Target().Width() || frame.Height() != box.Target().Height()) return;
    const Rect whole = frame.Bounds();
    const std::span<const Rect> parts = hasFrame_ ? std::span<const Rect>(changed) : std::span<const Rect>(&whole, 1);
    if (!presenter_->Present(frame, parts, box.Target())) return;
    hasFrame_ = true;
    startupWatch_.End();
}

void SdlBackend::Redraw() {
    if (presenter_ && hasFrame_) presenter_->Redraw();
}

Letterbox SdlBackend::WindowLetterbox() const {
    int w = kScreenWidth;
    int h = kScreenHeight;
    if (window_) SDL_GetWindowSizeInPixels(window_.get(), &w, &h);
    return Letterbox(kScreenWidth, kScreenHeight, w, h);
}

bool SdlBackend::SameCustomCursor(const CursorImage& c) const {
    return cursors_[CursorSlot(CursorImage::Kind::Custom)] && c.width == customWidth_ && c.height == customHeight_ &&
           c.hotSpot == customHotSpot_ &&
           std::equal(customPixels_.begin(), customPixels_.end(), c.pixels);
}

void SdlBackend::SetCursor(const CursorImage& c) {
    if (!videoStarted_) return;
    auto& slot = cursors_[CursorSlot(c.kind)];
    switch (c.kind) {
    case CursorImage::Kind::Arrow:
    case CursorImage::Kind::Wait:
        if (!slot) {
            SDL_SystemCursor id = c.kind == CursorImage::Kind::Wait ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW;
            slot = SdlMade(SDL_CreateSystemCursor(id), "SDL_CreateSystemCursor");
        }
        break;
    case CursorImage::Kind::Custom:
        if (!c.pixels || c.width <= 0 || c.height <= 0) return;
        if (!SameCustomCursor(c)) {
            auto picture = MakeSdlPicture(c.pixels, c.width, c.height);
            if (!picture) return;
            auto cursor = SdlMade(SDL_CreateColorCursor(picture.get(), c.hotSpot.x, c.hotSpot.y), "SDL_CreateColorCursor");
            if (!cursor) return;
            // Show the new cursor before the old one is freed.
            SDL_SetCursor(cursor.get());
            slot = std::move(cursor);
            customPixels_.assign(c.pixels, c.pixels + static_cast<size_t>(c.width) * c.height);
            customWidth_ = c.width;
            customHeight_ = c.height;
            customHotSpot_ = c.hotSpot;
        }
        break;
    }
    if (slot) SDL_SetCursor(slot.get());
}

Point SdlBackend::CursorPos() { return cursorPos_; }

bool SdlBackend::PollEvent(InputEvent& event) {
    if (!videoStarted_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (IsDisplayLoss(e)) ReportDisplayLost();
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: Redraw(); break;
            case SDL_WINDOWEVENT_TAKE_FOCUS:
                if (window_) SDL_SetWindowInputFocus(window_.get());
                break;
            default: break;
            }
        }
        std::optional<InputEvent> translated = gamepads_.Translate(e);
        if (!translated) translated = translator_.Translate(e, WindowLetterbox());
        if (!translated) continue;
        switch (translated->type) {
        case InputEvent::Type::MouseMove:
        case InputEvent::Type::MouseDown:
        case InputEvent::Type::MouseUp: cursorPos_ = translated->pos; break;
        default: break;
        }
        event = *translated;
        return true;
    }
    return false;
}

void SdlBackend::WaitEvent(int timeoutMs) {
    if (!videoStarted_) return;
    // A null event: wait for one without taking it; PollEvent takes it. SDL
    // sleeps in the display connection's own wait, not in a polling loop.
    SDL_WaitEventTimeout(nullptr, timeoutMs < 0 ? -1 : timeoutMs);
}

void SdlBackend::Wake() {
    std::lock_guard<std::mutex> lock(wakeLock_);
    if (!canWake_) return;
    // An event no one reads, as the descriptor watch sends: it only ends the wait.
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
}

void SdlBackend::WakeOn(int fd) {
    wakeFd_ = fd;
    if (presenter_) wakeWatcher_.Start(fd);
}

}  // namespace plat
