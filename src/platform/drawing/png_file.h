#pragma once
// PNG pictures on disk, for the pictures a parent keeps: written whole and
// never over a file that is there, read back for the tests' eyes and a
// parent's other programs alike.

#include <string>

#include "platform/drawing/surface.h"

namespace plat {

enum class PngWritten {
    Written,
    Exists,  // a file of that name is there; it is left as it was
    Failed,  // the folder is missing or cannot be written to; nothing is left behind
};

// Writes image, opaque, to path. The file is made new: it never replaces one.
PngWritten WritePngFile(const std::string& path, const Surface& image);
// Reads the PNG at path into image, opaque pixels as 0xFFRRGGBB; false when
// it is not a PNG that can be read.
bool ReadPngFile(const std::string& path, Surface& image);

}  // namespace plat
