#pragma once
// The frames of the fill and the wipe: each waits until the tick count has
// moved on from the frame before, so that two frames never share a tick, and
// reaches the screen as soon as it is drawn.

#include <cstdint>

// Presents what is drawn and not yet shown, then sleeps until the tick count
// differs from dwLastFrame (at once when it already does); returns the count.
uint32_t WaitForFrameTick(uint32_t dwLastFrame);
// Draws what has changed on the canvas on the main window and presents it.
void ShowCanvasChanges();
