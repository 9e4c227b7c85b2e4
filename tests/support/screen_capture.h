#pragma once
// The X screen as pixels, taken with ImageMagick's import.

#include <cstdint>
#include <string>
#include <vector>

struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top-down
    // 0xRRGGBB, as the frame's pixels without their alpha byte.
    uint32_t At(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
};

// Of a grid of points 8 pixels apart over both images, how many differ: a
// new screen changes a good many of them, a cursor or a blinking part few.
long SampledDifferences(const ScreenImage& a, const ScreenImage& b);

// Captures the root window of display through the file path; false with error set on failure.
bool CaptureScreen(const std::string& display, const std::string& path, ScreenImage& image, std::string& error);
