#include "page/canvas.h"
#include "print/print_render.h"

namespace {

constexpr uint8_t kBackground = 225;
constexpr uint8_t kWhite = 56;

}  // namespace

void RotateCanvas() {
    constexpr int W = PAGE_WIDTH;
    constexpr int H = PAGE_HEIGHT;
    // Stored row r of column x becomes row x, column H - 1 - r of the work
    // block: read bottom-up, H wide and W high, that is the picture turned a
    // quarter anticlockwise.
    for (int r = 0; r < H; ++r) {
        const uint8_t* lpRow = lpDib + r * W;
        uint8_t* lpColumn = lpDibClear + (H - 1 - r);
        for (int x = 0; x < W; ++x) {
            uint8_t v = lpRow[x];
            lpColumn[x * H] = v == kBackground ? kWhite : v;
        }
    }
}
