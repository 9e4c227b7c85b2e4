#include "page/page_catalogue.h"

#include "core/app_globals.h"
#include "page/canvas.h"
#include "page/page_file.h"
#include "screen/page_title.h"

const char* const PageFiles[PAGE_COUNT] = {"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg"};
const int PageTitleRows[PAGE_COUNT] = {1, 8, 11, 30, 31, 0};
int iCurPage = 0;

namespace {

// Saves the page being left, then loads the entries one after another in the
// given direction round the ring until one loads. Each entry is tried at most
// once, the page just left last of all.
int MovePage(plat::Window* hWnd, int nStep) {
    SavePage(PageFiles[iCurPage]);
    int bLoaded = 0;
    for (int nTries = 0; nTries < PAGE_COUNT && !bLoaded; ++nTries) {
        iCurPage = (iCurPage + nStep + PAGE_COUNT) % PAGE_COUNT;
        bLoaded = LoadPage(PageFiles[iCurPage]);
        // The program may have ended while a message was open.
        if (!lpDib) return 0;
    }
    if (!bLoaded) return PAGE_NONE_LOADS;
    DrawPageOnWindow(hWndMain);
    plat::Dc* hdc = plat::GetDC(hWnd);
    DrawPageTitle(hdc, iCurPage);
    plat::ReleaseDC(hWnd, hdc);
    plat::SetFocus(hWnd);
    return 0;
}

}  // namespace

int NextPage(plat::Window* hWnd) { return MovePage(hWnd, 1); }

int PrevPage(plat::Window* hWnd) { return MovePage(hWnd, -1); }
