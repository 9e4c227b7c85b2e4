#pragma once
// Handles the whole program shares for the length of a run.

#include <memory>

#include "platform/drawing/drawing.h"
#include "platform/system/resources.h"
#include "platform/window/exclusive_display.h"
#include "platform/window/window.h"

extern plat::Instance* hInst;
extern plat::Window* hWndMain;
// The main window as other copies of the program may ask for it.
extern plat::Window* hWndShared;
extern std::unique_ptr<plat::ExclusiveDisplay> lpDirectDraw;

extern plat::Cursor* hcurArrow;
extern plat::Cursor* hcurWait;
extern plat::OwnedCursor hcurEdit;
extern plat::Cursor* hcurCurrent;
extern plat::Brush* hbrNull;

// The frame's and the intro's pictures, loaded when the program starts.
extern plat::OwnedBitmap hbmTopBottomBorder;
extern plat::OwnedBitmap hbmLeftRightBorder;
extern plat::OwnedBitmap hbmDotPattern;
extern plat::OwnedBitmap hbmDotPatternShadow;
extern plat::OwnedBitmap hbmTitles;
