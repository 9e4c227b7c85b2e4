#pragma once
// Reads a picture file (PNG, JPEG, GIF, BMP, TIFF, WebP through the image
// loaders, SVG drawn as vectors) and lays it on white paper the size of a page,
// scaled to fit with its proportions kept and centred.

#include <cstdint>
#include <string>
#include <vector>

namespace tpage {

// The picture on the page, one 0x00RRGGBB word per pixel, top row first.
using PagePicture = std::vector<uint32_t>;

enum class ReadResult {
    kRead,
    kNotFound,
    kNoPermission,
    kIsFolder,
    kNotAPicture,  // no loader knows the file
    kDamaged,      // a known kind of picture, but broken or cut short
};

ReadResult ReadPicture(const std::string& path, PagePicture& picture);

}  // namespace tpage
