/*
 * Has ImageMagick write the screen to a PPM file, reads that back as pixels, and measures how far
 * two such images differ. An image is complete only when CaptureScreen returned true; after a
 * failure its size and pixels may be partly filled in.
 */
#include "screen_capture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "child_process.h"

bool CaptureScreen(const std::string& display, const std::string& path, ScreenImage& image, std::string& error) {
    CommandResult r = RunCommand({"import", "-window", "root", "-depth", "8", "ppm:" + path}, display);
    if (r.exitCode != 0) {
        error = "import failed with exit code " + std::to_string(r.exitCode);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    in.get();  // the one whitespace byte before the pixels
    if (!in || magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0) {
        error = "not an 8-bit binary PPM: " + path;
        return false;
    }
    image.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3) {
        error = "short PPM: " + path;
        return false;
    }
    return true;
}

long SampledDifferences(const ScreenImage& a, const ScreenImage& b) {
    long changed = 0;
    // Only the area both images share is compared, so a change of size alone counts nothing. Two
    // 800x600 images give 100 x 75 = 7500 points.
    for (int y = 0; y < std::min(a.height, b.height); y += 8)
        for (int x = 0; x < std::min(a.width, b.width); x += 8) changed += a.At(x, y) != b.At(x, y);
    return changed;
}
