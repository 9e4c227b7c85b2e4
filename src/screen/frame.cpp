// The wooden frame around the picture area and the title on its plate.

#include "screen/frame.h"

#include "core/app_globals.h"
#include "core/assert_box.h"
#include "page/canvas.h"
#include "platform/window/backend.h"

using namespace plat;

namespace {

// The place the frame check reports itself from; kept fixed so that a report
// names the same check whatever else changes in this file.
constexpr const char* kSourceName = "Drawbrdr";
constexpr unsigned kSaveCheckLine = 97;

// The band runs round the canvas, which fills the rest of the screen.
constexpr int kBand = CANVAS_LEFT;
static_assert(CANVAS_TOP == kBand && CANVAS_LEFT + PAGE_WIDTH + kBand == kScreenWidth &&
              CANVAS_TOP + PAGE_HEIGHT + kBand == kScreenHeight);

constexpr int kTitleX = 330;
constexpr int kTitleY = 561;
constexpr int kTitleW = 140;
constexpr int kTitleH = 10;

}  // namespace

void DrawBorders(Dc* hdc) {
    Dc* hdcFrame = CreateCompatibleDC(hdc);
    Dc* hdcSource = CreateCompatibleDC(hdc);
    Bitmap* HBMSave = CreateCompatibleBitmap(hdc, kScreenWidth, kScreenHeight);
    SelectObject(hdcFrame, HBMSave);

    SelectObject(hdcSource, hbmTopBottomBorder);
    BitBlt(hdcFrame, 0, 0, kScreenWidth, kBand, hdcSource, 0, 0, SRCCOPY);
    BitBlt(hdcFrame, 0, kScreenHeight - kBand, kScreenWidth, kBand, hdcSource, 0, kBand, SRCCOPY);

    SelectObject(hdcSource, hbmLeftRightBorder);
    BitBlt(hdcFrame, 0, kBand, kBand, PAGE_HEIGHT, hdcSource, 0, 0, SRCCOPY);
    BitBlt(hdcFrame, kScreenWidth - kBand, kBand, kBand, PAGE_HEIGHT, hdcSource, kBand, 0, SRCCOPY);

    // The middle of the frame is never drawn; the caller covers it with the page.
    BitBlt(hdc, 0, 0, kScreenWidth, kScreenHeight, hdcFrame, 0, 0, SRCCOPY);

    DeleteDC(hdcFrame);
    DeleteDC(hdcSource);
    if (!DeleteObject(HBMSave)) AssertBox("DeleteObject ( HBMSave )", kSourceName, kSaveCheckLine);
}

void DrawTitle(Dc* hdc, int nRow) {
    Dc* hdcTitles = CreateCompatibleDC(hdc);
    SelectObject(hdcTitles, hbmTitles);
    BitBlt(hdc, kTitleX, kTitleY, kTitleW, kTitleH, hdcTitles, 0, kTitleH * nRow, SRCCOPY);
    DeleteDC(hdcTitles);
}
