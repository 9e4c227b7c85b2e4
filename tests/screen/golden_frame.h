#pragma once
// Compares a frame with its checked-in reference picture in
// tests/screen/golden/<name>.png, pixel for pixel.
//
// A mismatch writes <name>.actual.png and <name>.diff.png (differing pixels
// red over a faded copy of the reference) into the test's build folder.
// To accept new pictures after a deliberate change of the artwork, run
//   TINTOREL_UPDATE_GOLDEN=1 ctest --test-dir build -L screen-golden
// which rewrites the references instead of comparing; look at them before
// committing them.

#include <gtest/gtest.h>

#include <string>

#include "platform/drawing/surface.h"

// outputName, when given, names the files a mismatch leaves instead of name.
::testing::AssertionResult MatchesGolden(const plat::Surface& frame, const std::string& name,
                                         const std::string& outputName = "");
