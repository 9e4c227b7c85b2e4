#pragma once
// How much the tool takes on to read one picture. Beyond these it refuses the
// picture with a plain message rather than give it the computer's time and
// memory: a file of a few bytes may claim billions of pixels, a drawing of a
// few lines may take minutes to draw.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace tpage {

// A picture file larger than this is not read at all.
inline constexpr int64_t kMaxPictureFileBytes = 100'000'000;
// A picture that claims more pixels than this (about 8,000 x 6,000) is refused
// before it is decoded.
inline constexpr int64_t kMaxPicturePixels = 50'000'000;
// Reading and drawing one picture may take this long and this much memory
// (the largest pictures allowed above need about half of it).
inline constexpr std::chrono::seconds kMaxReadTime{5};
inline constexpr size_t kMaxReadMemory = size_t{512} << 20;

}  // namespace tpage
