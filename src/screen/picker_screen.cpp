/*
 * Lays out, hit-tests and draws a screen of up to eight tiles in one or two rows. PickerTile is
 * the single source of the geometry: drawing and clicking both go through it, so what is seen and
 * what is hit agree. PickerMove works on tile numbers alone and shares the column count with it.
 * No state is kept here; the caller holds the highlight and passes it in.
 */
#include "screen/picker_screen.h"

#include <algorithm>

#include "core/app_globals.h"
#include "platform/window/backend.h"
#include "platform/window/messages.h"
#include "screen/bitmap_helpers.h"
#include "screen/offscreen_buffer.h"

using namespace plat;

namespace {

constexpr int kDot = 8;
constexpr int kPicture = 140;
constexpr int kTileW = 168;
constexpr int kTileH = 200;
constexpr int kGapX = 24;
constexpr int kGapY = 36;
constexpr int kNameH = 44;
constexpr ColorRef kPlate = Rgb(0xF6, 0xEB, 0xCF);
constexpr ColorRef kInk = Rgb(0x3B, 0x24, 0x13);
constexpr ColorRef kRing = Rgb(0x2E, 0x8B, 0xE0);

// Up to four tiles share one row; beyond that the first row takes the larger half, so 5 gives 3
// and 2.
int Columns(int count) { return count <= 4 ? count : (count + 1) / 2; }
int Rows(int count) { return count <= 4 ? 1 : 2; }

}  // namespace

// The count must be at least 1, since n is divided by the number of columns.
Rect PickerTile(int n, int count) {
    const int columns = Columns(count), rows = Rows(count);
    const int row = n / columns, column = n % columns;
    // The last row of an odd count is centred under the first.
    const int inRow = row == rows - 1 ? count - row * columns : columns;
    // For 5 tiles the first row is 3 * 168 + 2 * 24 = 552 wide and the second 360, so the second
    // starts 96 further right.
    const int left = (kScreenWidth - inRow * kTileW - (inRow - 1) * kGapX) / 2;
    const int top = (kScreenHeight - rows * kTileH - (rows - 1) * kGapY) / 2;
    const int x = left + column * (kTileW + kGapX), y = top + row * (kTileH + kGapY);
    return {x, y, x + kTileW, y + kTileH};
}

int PickerTileAt(Point p, int count) {
    for (int n = 0; n < count; ++n)
        if (PickerTile(n, count).Contains(p)) return n;
    // Points in the gaps between tiles also end here.
    return -1;
}

int PickerMove(int n, int count, unsigned vk) {
    const int columns = Columns(count);
    switch (vk) {
        case VK_LEFT: return std::max(n - 1, 0);
        case VK_RIGHT: return std::min(n + 1, count - 1);
        case VK_UP: return n >= columns ? n - columns : n;
        // With no tile straight below, the first row drops to the last tile: of 5 tiles, 2 moves
        // to 4. In the last row, or with a single row, the highlight stays.
        case VK_DOWN: return n + columns < count ? n + columns : (n < columns && count > columns ? count - 1 : n);
        default: return n;
    }
}

void DrawPickerScreen(Dc* hdc, const std::vector<std::string>& names, int highlighted) {
    OFFSCREEN_BUFFER buffer(hdc, kScreenWidth, kScreenHeight);
    Dc* hdcTile = CreateCompatibleDC(buffer.hdc);
    SelectObject(hdcTile, hbmDotPattern);
    for (int y = 0; y < kScreenHeight; y += kDot)
        for (int x = 0; x < kScreenWidth; x += kDot) BitBlt(buffer.hdc, x, y, kDot, kDot, hdcTile, 0, 0, SRCCOPY);
    DeleteDC(hdcTile);

    Font* hFont = CreateFont(-24, 700, "Liberation Sans");
    Font* hOld = SelectObject(buffer.hdc, hFont);
    SetBkMode(buffer.hdc, TRANSPARENT);
    SetTextColor(buffer.hdc, kInk);
    // Names past the eighth are not drawn.
    const int count = static_cast<int>(std::min<size_t>(names.size(), PICKER_MOST));
    for (int n = 0; n < count; ++n) {
        const Rect tile = PickerTile(n, count);
        // A highlight of -1 matches no tile, so no ring is drawn.
        if (n == highlighted) FrameRect(buffer.hdc, {tile.left - 8, tile.top - 8, tile.right + 8, tile.bottom + 8}, kRing, 6);
        FillRect(buffer.hdc, tile, kPlate);
        FrameRect(buffer.hdc, tile, kInk, 3);
        // The position in the list picks the animal, so reordering the names changes the
        // children's pictures.
        BlitNamedBitmap(buffer.hdc, ("Animal" + std::to_string(n)).c_str(), tile.left + (kTileW - kPicture) / 2,
                        tile.top + 10);
        Rect name{tile.left + 6, tile.bottom - kNameH - 4, tile.right - 6, tile.bottom - 4};
        DrawTextFitted(buffer.hdc, names[static_cast<size_t>(n)].c_str(), &name, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // The font must be out of the context before it is deleted.
    SelectObject(buffer.hdc, hOld);
    DeleteObject(hFont);
    buffer.Blit(hdc, 0, 0);
}
