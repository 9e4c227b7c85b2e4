/*
 * Checks a frame against a stored PNG, or rewrites that PNG when the environment asks for it.
 * MatchesGolden settles the mode first, then reads the reference, compares the sizes and lastly
 * the pixels, since each step relies on the one before. The reference lives in the source tree,
 * while the pictures left by a failure go to the build tree. The outcome is returned as an
 * assertion result, so the caller decides whether the test goes on.
 */
#include "golden_frame.h"

#include <cstdlib>
#include <filesystem>

#include "png_file.h"

using plat::Pixel;
using plat::Surface;

namespace {

std::string ReferencePath(const std::string& name) {
    return std::string(TINTOREL_SOURCE_DIR) + "/tests/screen/golden/" + name + ".png";
}

std::string OutputPath(const std::string& name, const char* kind) {
    return std::string(TINTOREL_BINARY_DIR) + "/tests/screen/" + name + "." + kind + ".png";
}

// Differing pixels in red; matching ones as a faded grey of the reference.
Surface Difference(const Surface& actual, const Surface& reference) {
    // Both surfaces must have the same size, which the caller has checked, as the reference's
    // bounds are used for reading both.
    Surface diff(reference.Width(), reference.Height());
    for (int y = 0; y < reference.Height(); ++y)
        for (int x = 0; x < reference.Width(); ++x) {
            Pixel p = reference.At(x, y);
            if (actual.At(x, y) != p) {
                diff.Set(x, y, plat::MakePixel(255, 0, 0));
            } else {
                unsigned grey = (plat::PixelRed(p) + plat::PixelGreen(p) + plat::PixelBlue(p)) / 3;
                // Maps grey 0-255 to 160-255, so matching pixels stay pale beside the red: grey
                // 100 gives 160 + 37 = 197.
                unsigned faded = 160 + grey * 95 / 255;
                diff.Set(x, y, plat::MakePixel(faded, faded, faded));
            }
        }
    return diff;
}

}  // namespace

::testing::AssertionResult MatchesGolden(const Surface& frame, const std::string& name,
                                         const std::string& outputName) {
    const std::string reference = ReferencePath(name);
    const std::string actualPath = OutputPath(outputName.empty() ? name : outputName, "actual");
    const std::string diffPath = OutputPath(outputName.empty() ? name : outputName, "diff");
    const char* update = std::getenv("TINTOREL_UPDATE_GOLDEN");
    // Unset, empty and "0" all mean compare.
    if (update && *update && std::string(update) != "0") {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path(), ec);
        if (!WritePng(frame, reference)) return ::testing::AssertionFailure() << "cannot write " << reference;
        return ::testing::AssertionSuccess() << "rewrote " << reference;
    }

    Surface expected;
    if (!ReadPng(reference, &expected)) {
        WritePng(frame, actualPath);
        return ::testing::AssertionFailure() << "no reference picture " << reference << "; the frame is in "
                                             << actualPath;
    }
    if (expected.Width() != frame.Width() || expected.Height() != frame.Height()) {
        WritePng(frame, actualPath);
        return ::testing::AssertionFailure() << name << ": the frame is " << frame.Width() << " x " << frame.Height()
                                             << ", the reference " << expected.Width() << " x " << expected.Height();
    }

    long nDiffering = 0;
    // The frame's alpha is forced to opaque in the comparison, so only its colours can differ from
    // an opaque reference. The scan goes row by row, so the first difference is the leftmost one
    // in the topmost differing row.
    int xFirst = -1, yFirst = -1;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
            if ((frame.At(x, y) | 0xFF000000u) != expected.At(x, y)) {
                if (nDiffering++ == 0) xFirst = x, yFirst = y;
            }
    if (nDiffering == 0) return ::testing::AssertionSuccess();

    // A copy with the same forced alpha, so that Difference marks just the pixels counted above.
    Surface opaque = frame;
    for (int y = 0; y < opaque.Height(); ++y)
        for (int x = 0; x < opaque.Width(); ++x) opaque.Set(x, y, opaque.At(x, y) | 0xFF000000u);
    WritePng(opaque, actualPath);
    WritePng(Difference(opaque, expected), diffPath);
    return ::testing::AssertionFailure() << name << ": " << nDiffering << " pixels differ, the first at (" << xFirst
                                         << ", " << yFirst << "); see " << actualPath << " and "
                                         << diffPath;
}
