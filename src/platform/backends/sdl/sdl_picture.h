#pragma once
// An SDL surface made from the program's premultiplied ARGB pixels, for the
// window icon and colour cursors, which SDL wants with straight alpha.

#include <cstdint>

#include "platform/backends/sdl/sdl_handle.h"

namespace plat {

// A copy of width x height pixels, un-premultiplied. Null (reported) on failure.
SdlPtr<SDL_Surface> MakeSdlPicture(const uint32_t* pixels, int width, int height);

// One premultiplied 0xAARRGGBB pixel with straight alpha.
uint32_t StraightAlpha(uint32_t premultiplied);

}  // namespace plat
