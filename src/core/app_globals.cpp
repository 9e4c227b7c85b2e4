/*
 * Defines the shared handles, null or empty until other code fills them; the raw pointers release
 * nothing at exit, while lpDirectDraw deletes the display it holds.
 */
#include "core/app_globals.h"

plat::Instance* hInst = nullptr;
plat::Window* hWndMain = nullptr;
plat::Window* hWndShared = nullptr;
std::unique_ptr<plat::ExclusiveDisplay> lpDirectDraw;

plat::Cursor* hcurArrow = nullptr;
plat::Cursor* hcurWait = nullptr;
plat::OwnedCursor hcurEdit;
plat::Cursor* hcurCurrent = nullptr;
plat::Brush* hbrNull = nullptr;

plat::OwnedBitmap hbmTopBottomBorder;
plat::OwnedBitmap hbmLeftRightBorder;
plat::OwnedBitmap hbmDotPattern;
plat::OwnedBitmap hbmDotPatternShadow;
plat::OwnedBitmap hbmTitles;
