#pragma once
// The page raster as a one-page PDF document, the form the print system takes.

#include <cstdint>
#include <vector>

#include "platform/drawing/surface.h"
#include "platform/print/paper.h"
#include "platform/print/print_system.h"

namespace plat {

// A page exactly the paper's size with the raster on its printable area at
// kPrinterDpi, pixel for pixel. pump is called as the document grows; false
// from it, or a failure to encode, gives false and an empty pdf.
bool EncodePdfPage(const Surface& raster, const Paper& paper, std::vector<uint8_t>& pdf, const JobPump& pump);

}  // namespace plat
