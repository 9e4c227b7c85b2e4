#pragma once
// A main window on the headless display that paints and dispatches the way
// the program's own window does for the screen code: the intro or the
// colouring frame on WM_PAINT, OnDrawItem for its buttons, SelectBank and
// SelectColor for their commands. The start-up bitmaps are loaded from the
// program's resources as at start-up.

#include <gtest/gtest.h>

#include <vector>

#include "platform/system/clock.h"
#include "platform/window/window.h"
#include "scripted_display.h"

class ScreenFixture : public ::testing::Test {
public:
    // WM_COMMAND ids the window received, in order.
    static std::vector<int> commands_;

protected:
    enum class Paint { Intro, Coloring };

    void SetUp() override;
    void TearDown() override;

    // Dispatches everything waiting, without blocking.
    void Drain();
    // Paints the whole window now, as the given screen; the colouring screen
    // shows title row nTitleRow.
    void PaintAs(Paint paint, int nTitleRow = 0);
    // The intro's OK button, or the colouring screen's 42 buttons, made as the
    // program makes them, then painted.
    void ShowIntro();
    void ShowColoring();
    // Pixel of the presented frame.
    plat::Pixel FrameAt(int x, int y) const { return display_->Frame().At(x, y); }
    // True when the frame's w x h block at (x, y) equals the source surface's
    // block at (sx, sy); names the first differing pixel otherwise.
    ::testing::AssertionResult FrameShows(int x, int y, int w, int h, const plat::Surface& source, int sx, int sy) const;

    plat::TestClock clock_{1'000'000, 1};
    ScriptedDisplay* display_ = nullptr;
};

// The surface of a bitmap the screen code draws from.
const plat::Surface& Pixels(plat::Bitmap* hbm);
