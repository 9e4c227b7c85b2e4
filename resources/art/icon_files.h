#pragma once
// Encodes 32 x 32 drawings as a Windows icon (.ico: 256 colours and an AND
// mask) and a Windows cursor (.cur: monochrome with an AND mask and a hot spot).

#include <string>

#include "common/image.h"

namespace art {

// Pixels at least half covered are opaque; the rest are transparent.
void WriteIcon(const std::string& path, resgen::Image& image);
// White and black pixels from the drawing's brightness; transparent where uncovered.
void WriteCursor(const std::string& path, resgen::Image& image, int hotX, int hotY);

}  // namespace art
