#include "page/clear_wipe.h"

#include <cstring>

#include "audio/sound_effects.h"
#include "core/app_globals.h"
#include "core/input.h"
#include "page/animation_frame.h"
#include "page/canvas.h"
#include "page/canvas_changes.h"
#include "page/point_queue.h"
#include "page/waiting_message.h"
#include "platform/system/clock.h"

namespace {

// A pixel of the visited map is 1 until the wipe reaches it, then this.
constexpr uint8_t VISITED = 225;
constexpr uint8_t BACKGROUND = 225;
// A frame is shown each time the diamond has grown by this much.
constexpr int WIPE_FRAME_STEP = 6;

}  // namespace

int OnClear(plat::Window* hWnd) {
    if (bmfhPage.bfReserved1 != 0) return 0;
    hcurCurrent = hcurWait;
    plat::SetCursor(hcurCurrent);
    plat::EnableWindow(hWndMain, false);
    int bWiped = ClearWipe();
    plat::EnableWindow(hWndMain, true);
    FlushInput();
    // A wipe cut short leaves colour behind, so the next Clear must run again.
    if (bWiped) bmfhPage.bfReserved1 = 1;
    RefreshCursor();
    plat::SetFocus(hWnd);
    return 0;
}

int ClearWipe() {
    // As in the fill: the blocks as they are at the start, left alone if they
    // go away while a message is handled.
    uint8_t* const lpCanvas = lpDib;
    uint8_t* const lpVisited = lpDibClear;
    if (!lpCanvas || !lpVisited) return 0;
    std::memset(lpVisited, 1, PAGE_BYTES);

    BeginLongSound(WAVE_CLEAR_START);
    uint32_t dwLastFrame = plat::GetTickCount();

    int cx = PAGE_WIDTH / 2, cy = PAGE_HEIGHT / 2;
    int fx = cx, fy = cy;
    POINT_QUEUE queue;
    // Unlike the fill, the wipe spreads over the lines too: the visited map
    // alone decides what is queued, and only the lines keep their index.
    auto Visit = [&](int x, int y, int nOffset) {
        if (lpVisited[nOffset] == VISITED) return 1;
        if (!queue.Push(x, y)) return 0;
        lpVisited[nOffset] = VISITED;
        // Background written over background changes nothing on the screen.
        const uint8_t b = lpCanvas[nOffset];
        if (b != 0 && b != BACKGROUND) {
            lpCanvas[nOffset] = BACKGROUND;
            MarkCanvasChanged(x, y);
        }
        return 1;
    };
    ForgetCanvasChanges();

    int bRoom = queue.Push(cx, cy);
    bool bBlocksKept = true;
    while (bRoom && bBlocksKept && !queue.IsEmpty()) {
        while (!queue.IsEmpty() && cx + cy < fx + fy + WIPE_FRAME_STEP) {
            cx = queue.pHead->x;
            cy = queue.pHead->y;
            const int nOffset = PixelOffset(cx, cy);
            bRoom = (cy <= 0 || Visit(cx, cy - 1, nOffset + PAGE_WIDTH)) &&
                    (cy >= PAGE_HEIGHT - 1 || Visit(cx, cy + 1, nOffset - PAGE_WIDTH)) &&
                    (cx <= 0 || Visit(cx - 1, cy, nOffset - 1)) && (cx >= PAGE_WIDTH - 1 || Visit(cx + 1, cy, nOffset + 1));
            if (!bRoom) break;
            queue.Pop();
        }
        if (!bRoom) break;
        fx = cx;
        fy = cy;
        const uint32_t dwNow = WaitForFrameTick(dwLastFrame);
        dwLastFrame = dwNow;
        PollLongSound(WAVE_CLEAR_LOOP, dwNow);
        ShowCanvasChanges();

        HandleWaitingMessage();
        bBlocksKept = lpDib == lpCanvas && lpDibClear == lpVisited;
    }
    ShowCanvasChanges();
    EndLongSound();
    queue.RemoveAll();
    return bRoom && bBlocksKept;
}
