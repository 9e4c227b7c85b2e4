#pragma once
// Loading, saving and drawing the canvas.

#include <cstdint>
#include <vector>

#include "page/canvas.h"
#include "platform/drawing/drawing.h"
#include "platform/window/window.h"

// A page as the canvas would hold it once loaded: its file header and info
// block, and its 660 x 460 one-byte pixels (a line drawing already widened
// and given the master colours).
struct PAGE_PICTURE {
    PAGE_FILE_HEADER header{};
    plat::DibInfo info{};
    std::vector<uint8_t> pixels;
};

enum PAGE_READ : int {
    PAGE_READ_WHOLE,
    PAGE_READ_MISSING,     // not there, or no file that can be read (a folder, a FIFO, a device)
    PAGE_READ_NOT_A_PAGE,  // damaged, or a file of another kind
};

// Reads a page file, showing nothing and changing nothing.
PAGE_READ ReadPageFile(const char* szFileName, PAGE_PICTURE& page);

// 1 when the page is loaded; 0 when not, after telling the user why. A file
// that is not a whole 660 x 460 page leaves the canvas as it was. A save in
// place that was cut off is settled first, so that the file is the old page
// or the new one.
int LoadPage(const char* szFileName);
// 0 when the page could not be written, the old file then staying as it was;
// else 1.
int SavePage(const char* szFileName);
// Draws the canvas 1:1 at (CANVAS_LEFT, CANVAS_TOP). 0 when there is no canvas
// block.
int DrawPage(plat::Dc* hdc);
// Draws the canvas straight onto the window, as the animations show their
// frames.
int DrawPageOnWindow(plat::Window* hWnd);
