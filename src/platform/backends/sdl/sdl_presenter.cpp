/*
 * Puts frames in a window in two ways: one writes pixels straight into the window's own surface,
 * the other keeps the frame in a texture and draws it with a renderer. In both, Make returns null
 * when the way is not available, Present brings the kept picture up to date and shows it, and
 * Redraw shows it again without the frame. Each remembers what it last held, so that changed
 * rectangles are enough until the surface, texture or placement they build on is replaced.
 */
#include "platform/backends/sdl/sdl_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace plat {

namespace {

// Both formats keep red, green and blue in the same places of a 32-bit word, so frame pixels can
// be copied without conversion. A null surface is refused here as well.
bool IsWordPixels(const SDL_Surface* s) {
    return s && (s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888);
}

// Copies the frame's rectangle r to the surface, placed at target.
void CopyTo(SDL_Surface* s, const Surface& frame, const Rect& r, const Rect& target) {
    // Clipped to the surface but not to the frame, so r has to lie within the frame. With target
    // at (100, 50), a rectangle from (10, 10) to (20, 20) lands on (110, 60) to (120, 70).
    const Rect windowArea = r.Offset(target.left, target.top).Intersect({0, 0, s->w, s->h});
    if (windowArea.IsEmpty()) return;
    const size_t bytes = sizeof(Pixel) * windowArea.Width();
    for (int y = windowArea.top; y < windowArea.bottom; ++y) {
        // The pitch is in bytes and may exceed the width of a row, so rows are stepped as bytes
        // before the cast.
        auto* row = reinterpret_cast<Pixel*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        // Taking target away again gives the source pixel, also after clipping: with target.left
        // at -20, window column 0 reads frame column 20.
        std::copy_n(frame.Row(y - target.top) + (windowArea.left - target.left), bytes / sizeof(Pixel),
                    row + windowArea.left);
    }
}

}  // namespace

std::unique_ptr<SdlSurfacePresenter> SdlSurfacePresenter::Make(SDL_Window* window) {
    // The surface must be the window's own: with acceleration allowed, SDL
    // keeps it in a texture and draws the whole window through a renderer
    // at every update. Read when the surface is first made.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL owns this surface and replaces it when the window is resized, so it is neither freed nor
    // kept for drawing; Present asks for it each time.
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!IsWordPixels(s)) return nullptr;
    return std::unique_ptr<SdlSurfacePresenter>(new SdlSurfacePresenter(window));
}

bool SdlSurfacePresenter::Present(const Surface& frame, std::span<const Rect> changed, const Rect& target) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);  // made again after a change of size
    if (!IsWordPixels(s)) return false;
    // The size is compared along with the address, since a new surface may be allocated where the
    // old one was. When anything differs, the old pixels cannot be built on and the changed list
    // is ignored.
    const bool fresh = s != shownOn_ || s->w != shownWidth_ || s->h != shownHeight_ || !(target == shownTarget_);
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    std::vector<SDL_Rect> rects;
    if (fresh) {
        // Black only in the bars; then the whole frame.
        const Rect all{0, 0, s->w, s->h};
        // For a 1000 x 700 surface and a target from (100, 50) to (900, 650), the top and bottom
        // bars are 50 high and full width, the side bars 100 wide and between them. Sides without
        // a bar come out empty and are skipped.
        const Rect bars[4] = {{0, 0, s->w, target.top},
                              {0, target.bottom, s->w, s->h},
                              {0, target.top, target.left, target.bottom},
                              {target.right, target.top, s->w, target.bottom}};
        for (const Rect& b : bars) {
            const Rect bar = b.Intersect(all);
            if (bar.IsEmpty()) continue;
            const SDL_Rect area{bar.left, bar.top, bar.Width(), bar.Height()};
            SDL_FillRect(s, &area, SDL_MapRGB(s->format, 0, 0, 0));
        }
        CopyTo(s, frame, frame.Bounds(), target);
        rects.push_back({0, 0, s->w, s->h});
    } else {
        rects.reserve(changed.size());
        for (const Rect& r : changed) {
            CopyTo(s, frame, r, target);
            // The same clipping as in CopyTo, so that SDL is told of just the pixels written.
            const Rect w = r.Offset(target.left, target.top).Intersect({0, 0, s->w, s->h});
            if (!w.IsEmpty()) rects.push_back({w.left, w.top, w.Width(), w.Height()});
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    shownOn_ = s;
    shownWidth_ = s->w;
    shownHeight_ = s->h;
    shownTarget_ = target;
    // Nothing changed within the window, which counts as shown.
    if (rects.empty()) return true;
    return SdlOk(SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())),
                 "SDL_UpdateWindowSurfaceRects");
}

void SdlSurfacePresenter::Redraw() {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    // A surface made anew holds nothing yet: the next present fills it.
    if (s && s == shownOn_ && s->w == shownWidth_ && s->h == shownHeight_) SDL_UpdateWindowSurface(window_);
}

std::unique_ptr<SdlRendererPresenter> SdlRendererPresenter::Make(SDL_Window* window) {
    auto p = std::unique_ptr<SdlRendererPresenter>(new SdlRendererPresenter());
    p->renderer_ = SdlMade(SDL_CreateRenderer(window, -1, 0), "SDL_CreateRenderer");
    if (!p->renderer_) return nullptr;
    return p;
}

bool SdlRendererPresenter::Present(const Surface& frame, std::span<const Rect> changed, const Rect& target) {
    const Rect whole = frame.Bounds();
    // Until a first upload has succeeded the texture's content is undefined, so the whole frame is
    // sent whatever changed says.
    bool all = !hasFrame_;
    if (!texture_ || textureWidth_ != frame.Width() || textureHeight_ != frame.Height()) {
        texture_ = SdlMade(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             frame.Width(), frame.Height()),
                           "SDL_CreateTexture");
        if (!texture_) return false;
        // The frame is opaque and drawn 1:1: copy it, never blend or filter it.
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
        textureWidth_ = frame.Width();
        textureHeight_ = frame.Height();
        all = true;
    }
    // The length of a full frame row, even for a narrow rectangle, because SDL reads its rows
    // directly out of the frame.
    const int pitch = frame.Width() * static_cast<int>(sizeof(Pixel));
    for (const Rect& r : all ? std::span<const Rect>(&whole, 1) : changed) {
        const SDL_Rect area{r.left, r.top, r.Width(), r.Height()};
        if (!SdlOk(SDL_UpdateTexture(texture_.get(), &area, frame.Row(r.top) + r.left, pitch), "SDL_UpdateTexture"))
            return false;
    }
    // Both are set before Redraw, which reads them. A failed upload returns earlier and leaves the
    // placement as it was.
    hasFrame_ = true;
    target_ = target;
    Redraw();
    return true;
}

void SdlRendererPresenter::Redraw() {
    int w = 0;
    int h = 0;
    if (!SdlOk(SDL_GetRendererOutputSize(renderer_.get(), &w, &h), "SDL_GetRendererOutputSize")) return;
    // Black only where the frame leaves bars: a software renderer pays for
    // every pixel it clears.
    if (!hasFrame_ || target_.left > 0 || target_.top > 0 || target_.right < w || target_.bottom < h) {
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
    }
    if (hasFrame_) {
        // The size is the texture's rather than the target's, which keeps the copy free of
        // scaling. The whole texture is drawn each time, since SDL does not keep the back buffer's
        // content after a present.
        const SDL_Rect area{target_.left, target_.top, textureWidth_, textureHeight_};
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &area);
    }
    SDL_RenderPresent(renderer_.get());
}

}  // namespace plat
