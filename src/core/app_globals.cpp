/*
 * Defines the shared handles, all null until other code sets them; lpDirectDraw alone owns its
 * object and destroys it at exit if it still holds one.
 */
#include "core/app_globals.h"

plat::Instance* hInst = nullptr;
plat::Window* hWndMain = nullptr;
plat::Window* hWndShared = nullptr;
std::unique_ptr<plat::ExclusiveDisplay> lpDirectDraw;

plat::Cursor* hcurArrow = nullptr;
plat::Cursor* hcurWait = nullptr;
plat::Cursor* hcurEdit = nullptr;
plat::Cursor* hcurCurrent = nullptr;
plat::Brush* hbrNull = nullptr;

plat::Bitmap* hbmTopBottomBorder = nullptr;
plat::Bitmap* hbmLeftRightBorder = nullptr;
plat::Bitmap* hbmDotPattern = nullptr;
plat::Bitmap* hbmDotPatternShadow = nullptr;
plat::Bitmap* hbmTitles = nullptr;
