#pragma once
// Reads a picture file (PNG, JPEG, GIF, BMP, TIFF, WebP through the image
// loaders, SVG drawn as vectors) and lays it on white paper the size of a page,
// scaled to fit with its proportions kept and centred.
//
// The picture is read and drawn in a child process held to the limits of
// picture_limits.h, so that no file, however it was made, can take the tool
// more time or memory than they allow.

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
    // For an SVG: the visible outline of every shape and stroke, a thin line
    // whatever the colours, one grey a pixel (0 on an outline, 255 elsewhere).
    std::vector<uint8_t> outlines;
    // The size the file gives its picture, where it was read (for a message
    // about a picture too large).
    int64_t fileWidth = 0, fileHeight = 0;
};

enum class ReadResult {
    kRead,
    kNotFound,
    kNoPermission,
    kIsFolder,
    kNotAFile,        // a device, a pipe or a socket
    kFileTooLarge,    // a file larger than kMaxPictureFileBytes
    kNotAPicture,     // no loader knows the file
    kDamaged,         // a known kind of picture, but broken or cut short
    kTooManyPixels,   // claims more than kMaxPicturePixels (fileWidth and fileHeight say how many)
    kTooLarge,        // a picture that took more time or memory than allowed, or more than there is
    kTooComplicated,  // an SVG drawing that took more time or memory than allowed
};

ReadResult ReadPicture(const std::string& path, PagePicture& picture);

}  // namespace tpage
