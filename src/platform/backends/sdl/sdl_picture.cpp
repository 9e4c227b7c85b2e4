/*
 * Copies premultiplied pixels into a new 32-bit SDL surface, dividing each colour channel by its
 * alpha on the way.
 */
#include "platform/backends/sdl/sdl_picture.h"

#include <SDL.h>

#include <algorithm>

namespace plat {

uint32_t StraightAlpha(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 0xFF) return p;
    if (a == 0) return 0;
    // Adding a / 2 rounds to the nearest value: at alpha 128 a stored 64 becomes (16320 + 64) /
    // 128 = 128. The cap holds a channel larger than its alpha to 255.
    auto channel = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (channel((p >> 16) & 0xFF) << 16) | (channel((p >> 8) & 0xFF) << 8) | channel(p & 0xFF);
}

SdlPtr<SDL_Surface> MakeSdlPicture(const uint32_t* pixels, int width, int height) {
    auto surface = SdlMade(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
                           "SDL_CreateRGBSurfaceWithFormat");
    if (!surface || !pixels) return surface;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) row[x] = StraightAlpha(pixels[y * width + x]);
    }
    return surface;
}

}  // namespace plat
