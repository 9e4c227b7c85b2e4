#pragma once
// Golden frames: a part of the headless display's frame compared with a PNG
// checked in under tests/dialogs/golden/. To take new pictures after a change
// made on purpose, run the golden test with TINTOREL_UPDATE_GOLDEN=1:
//
//   TINTOREL_UPDATE_GOLDEN=1 ctest --test-dir build -R dialogs_golden
//
// A frame that differs is written to <build>/golden-actual/<name>.png.

#include <string>

#include "platform/drawing/geometry.h"
#include "platform/drawing/surface.h"

// Empty when area of frame matches the picture named name (or the picture was
// just written); otherwise what differs.
std::string CompareWithGolden(const plat::Surface& frame, const plat::Rect& area, const std::string& name);
