#include "page/flood_fill.h"

#include "audio/sound_choice.h"
#include "audio/sound_effects.h"
#include "core/app_globals.h"
#include "core/input.h"
#include "page/animation_frame.h"
#include "page/canvas.h"
#include "page/canvas_changes.h"
#include "page/color_table.h"
#include "page/point_queue.h"
#include "page/waiting_message.h"
#include "platform/system/clock.h"

namespace {

// Points taken between two frames of the animation, less one.
constexpr int FILL_FRAME_POINTS = 2500;

}  // namespace

int OnPictureClick(plat::Window* hWnd, plat::WParam, plat::LParam lParam) {
    int x = plat::LoWord(static_cast<uintptr_t>(lParam)) - CANVAS_LEFT;
    int y = plat::HiWord(static_cast<uintptr_t>(lParam)) - CANVAS_TOP;
    if (x < 0 || y < 0 || x >= PAGE_WIDTH || y >= PAGE_HEIGHT || !lpDib) return 0;
    int nPixel = lpDib[PixelOffset(x, y)];
    if (nPixel == 0 || nPixel == iCurColor) return 0;

    hcurCurrent = hcurWait;
    plat::SetCursor(hcurCurrent);
    plat::EnableWindow(hWndMain, false);
    FloodFill(x, y, iCurColor);
    plat::EnableWindow(hWndMain, true);
    FlushInput();
    bmfhPage.bfReserved1 = 0;
    RefreshCursor();
    plat::SetFocus(hWnd);
    return 0;
}

void FloodFill(int x0, int y0, int c) {
    BeginLongSound(PickUnusedSound(WAVE_FILL_FIRST, WAVE_FILL_LAST));
    // The tick count is read only where a frame uses it.
    uint32_t dwLastFrame = plat::GetTickCount();
    int nPoints = 0;

    // The canvas as it is when the fill starts; a block that goes away
    // meanwhile (the program ending) ends the fill.
    uint8_t* const lpCanvas = lpDib;
    const uint8_t bColor = static_cast<uint8_t>(c);

    POINT_QUEUE queue;
    // Queues a neighbour that belongs to the region and colours it at once, so
    // that no pixel is queued twice. 0 when the queue has no room left.
    auto Take = [&](int x, int y, int nOffset) {
        uint8_t b = lpCanvas[nOffset];
        if (b == 0 || b == bColor) return 1;
        if (!queue.Push(x, y)) return 0;
        lpCanvas[nOffset] = bColor;
        MarkCanvasChanged(x, y);
        return 1;
    };
    // The screen shows the canvas as it is now; frames show what changes.
    ForgetCanvasChanges();

    int bRoom = queue.Push(x0, y0);
    while (bRoom && !queue.IsEmpty()) {
        const int x = queue.pHead->x;
        const int y = queue.pHead->y;
        const int nOffset = PixelOffset(x, y);
        // Rows are stored bottom-up: the pixel above is one row further on.
        bRoom = (y <= 0 || Take(x, y - 1, nOffset + PAGE_WIDTH)) &&
                (y >= PAGE_HEIGHT - 1 || Take(x, y + 1, nOffset - PAGE_WIDTH)) && (x <= 0 || Take(x - 1, y, nOffset - 1)) &&
                (x >= PAGE_WIDTH - 1 || Take(x + 1, y, nOffset + 1));
        if (!bRoom) break;
        queue.Pop();

        if (++nPoints > FILL_FRAME_POINTS) {
            nPoints = 0;
            // Two frames never share a tick.
            const uint32_t dwNow = WaitForFrameTick(dwLastFrame);
            dwLastFrame = dwNow;
            PollLongSound(WAVE_FILL_LOOP, dwNow);
            ShowCanvasChanges();
        }
        HandleWaitingMessage();
        if (lpDib != lpCanvas) break;
    }
    ShowCanvasChanges();
    EndLongSound();
    queue.RemoveAll();
}
