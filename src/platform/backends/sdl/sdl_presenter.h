#pragma once
// The two ways the SDL backend brings a frame to the window. Both are given
// the frame in device pixels (the letterbox's target size) and the rectangles
// of it that changed, and copy it pixel for pixel, never scaling.
//
// - SdlSurfacePresenter: the window's own surface, with only the changed
//   rectangles sent on (SDL_UpdateWindowSurfaceRects). With SDL's framebuffer
//   acceleration off, on X11 those rectangles go straight through shared
//   memory: nothing redraws or scales the whole window. It needs a native
//   window surface, which SDL's X11 driver has and its Wayland driver has not.
// - SdlRendererPresenter: SDL's renderer, a streaming texture of the frame's
//   size into which only the changed rectangles are copied, drawn 1:1 at every
//   present. For displays without a native window surface.

#include <span>

#include "platform/backends/sdl/sdl_handle.h"
#include "platform/drawing/geometry.h"
#include "platform/drawing/surface.h"

struct SDL_Window;

namespace plat {

class SdlPresenter {
public:
    virtual ~SdlPresenter() = default;
    // Shows frame at target (the window's pixels it covers), of which only
    // changed differs from what was shown there before, unless the window's
    // pixels were lost (a new size): then all of it and the black bars.
    virtual bool Present(const Surface& frame, std::span<const Rect> changed, const Rect& target) = 0;
    // Shows what was presented last again (the window was exposed).
    virtual void Redraw() = 0;
};

class SdlSurfacePresenter final : public SdlPresenter {
public:
    // Null when the window has no surface of 32-bit pixels to draw on.
    static std::unique_ptr<SdlSurfacePresenter> Make(SDL_Window* window);
    bool Present(const Surface& frame, std::span<const Rect> changed, const Rect& target) override;
    void Redraw() override;

private:
    explicit SdlSurfacePresenter(SDL_Window* window) : window_(window) {}
    SDL_Window* window_;
    // The surface drawn last and its size: another one holds nothing yet.
    const void* shownOn_ = nullptr;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    Rect shownTarget_;
};

class SdlRendererPresenter final : public SdlPresenter {
public:
    static std::unique_ptr<SdlRendererPresenter> Make(SDL_Window* window);
    bool Present(const Surface& frame, std::span<const Rect> changed, const Rect& target) override;
    void Redraw() override;

private:
    SdlPtr<SDL_Renderer> renderer_;
    SdlPtr<SDL_Texture> texture_;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool hasFrame_ = false;
    Rect target_;
};

}  // namespace plat
