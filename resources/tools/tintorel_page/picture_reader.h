#pragma once
// Reads a picture file (PNG, JPEG, GIF, BMP, TIFF, WebP through the image
// loaders, SVG drawn as vectors) and lays it on white paper the size of a page,
// scaled to fit with its proportions kept and centred.

#include <cstdint>
#include <string>
#include <vector>

namespace tpage {

// The picture on the page, one 0x00RRGGBB word per pixel, top row first, and
// the pixels it covers whole (right and bottom exclusive); around them is the
// white paper that was added to fit it.
struct PagePicture {
    std::vector<uint32_t> pixels;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool vector = false;  // drawn from an SVG file, so without grain or blur
};

enum class ReadResult {
    kRead,
    kNotFound,
    kNoPermission,
    kIsFolder,
    kNotAPicture,  // no loader knows the file
    kDamaged,      // a known kind of picture, but broken or cut short
    kTooLarge,     // more pixels than there is memory for
};

ReadResult ReadPicture(const std::string& path, PagePicture& picture);

}  // namespace tpage
