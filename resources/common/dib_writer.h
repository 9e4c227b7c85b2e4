#pragma once
// Writes drawings as Windows bitmap files: 24 bits per pixel, or 8 bits with a
// colour table chosen for the picture. Rows are stored bottom-up, each padded to
// four bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "common/image.h"

namespace resgen {

void WriteBmp24(const std::string& path, Image& image);
// reserved: colours that must appear exactly in the colour table (a swatch that
// has to show a given colour), before the others are chosen.
void WriteBmp8(const std::string& path, Image& image, const std::vector<uint32_t>& reserved = {});

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The pixels of image as 8-bit indices, top row first, and their colour table.
struct IndexedImage {
    std::vector<uint32_t> palette;  // 0xRRGGBB, at most 256
    std::vector<uint8_t> indices;
};
IndexedImage Quantize(Image& image, const std::vector<uint32_t>& reserved);

}  // namespace resgen
