#include "access/access.h"
#include "core/app_globals.h"
#include "core/gmem.h"
#include "page/canvas.h"
#include "screen/buttons.h"
#include "shell/startup.h"

namespace {

void DeleteBitmap(plat::Bitmap*& hbm) {
    if (hbm) plat::DeleteObject(hbm);
    hbm = nullptr;
}

template <size_t N>
void DeleteBitmaps(plat::Bitmap* (&ahbm)[N]) {
    for (plat::Bitmap*& hbm : ahbm) DeleteBitmap(hbm);
}

void FreeBlock(uint8_t*& lpBlock) {
    GmemFree(lpBlock);
    lpBlock = nullptr;
}

}  // namespace

int CleanUp(plat::Window* hWnd) {
    StopAccess();
    if (hcurCurrent == hcurEdit) hcurCurrent = hcurArrow;
    plat::DestroyCursor(hcurEdit);
    hcurEdit = nullptr;
    plat::KillTimer(hWnd, 1);

    DeleteBitmap(hbmTopBottomBorder);
    DeleteBitmap(hbmLeftRightBorder);
    DeleteBitmap(hbmDotPattern);
    DeleteBitmap(hbmDotPatternShadow);
    DeleteBitmap(hbmTitles);
    DeleteBitmaps(ahbmCommandUp);
    DeleteBitmaps(ahbmCommandDown);
    DeleteBitmaps(ahbmColor);
    DeleteBitmaps(ahbmBank);

    FreeBlock(lpDib);
    FreeBlock(lpDibClear);
    FreeBlock(lpDibPrint);

    RestoreDisplay();
    plat::PostQuitMessage(0);
    return 0;
}
