#include "access/targets.h"

#include <algorithm>
#include <cmath>

#include "access/page_regions.h"
#include "core/app_globals.h"
#include "core/screen_state.h"
#include "core/settings.h"
#include "page/canvas.h"
#include "screen/buttons.h"
#include "screen/picker_screen.h"

using namespace plat;

namespace {

constexpr Rect kPicture{CANVAS_LEFT, CANVAS_TOP, CANVAS_LEFT + PAGE_WIDTH, CANVAS_TOP + PAGE_HEIGHT};
// A region's ring lies round its point, inside the region where it is deep
// enough, but always wide enough to be seen.
constexpr int kRegionRingFewest = 5;
constexpr int kRegionRingMost = 12;
constexpr int kRegionRingInset = 7;
// More targets than this are taken a row at a time.
constexpr int kRowMost = 8;

// The page's regions, found once for each page.
std::vector<PAGE_REGION> aRegions;
bool bRegionsKnown = false;

ACCESS_TARGET ButtonTarget(const BUTTON_DEF& button, bool bRound) {
    const Rect rc = Rect::FromSize(button.x, button.y, button.nWidth, button.nHeight);
    return {rc, {button.x + button.nWidth / 2, button.y + button.nHeight / 2}, bRound};
}

ACCESS_GROUP RegionGroup() {
    if (!bRegionsKnown) {
        aRegions = FindPageRegions(lpDib, bmiPage.bmiHeader.biWidth, bmiPage.bmiHeader.biHeight);
        bRegionsKnown = true;
    }
    std::vector<ACCESS_TARGET> aTargets;
    for (const PAGE_REGION& region : aRegions) {
        const Point pt{CANVAS_LEFT + region.pt.x, CANVAS_TOP + region.pt.y};
        const int r = std::clamp(region.nDepth - kRegionRingInset, kRegionRingFewest, kRegionRingMost);
        aTargets.push_back({{pt.x - r, pt.y - r, pt.x + r + 1, pt.y + r + 1}, pt, true});
    }
    // Reading order: rows from the top, each from the left.
    std::stable_sort(aTargets.begin(), aTargets.end(),
                     [](const ACCESS_TARGET& a, const ACCESS_TARGET& b) { return a.pt.y < b.pt.y; });
    auto first = aTargets.begin();
    for (int nLength : RowLengths(static_cast<int>(aTargets.size()))) {
        std::stable_sort(first, first + nLength,
                         [](const ACCESS_TARGET& a, const ACCESS_TARGET& b) { return a.pt.x < b.pt.x; });
        first += nLength;
    }
    return {aTargets, kPicture};
}

ACCESS_SCREEN ColoringTargets() {
    ACCESS_SCREEN screen(4);
    screen[GROUP_REGIONS] = RegionGroup();
    for (const BUTTON_DEF& button : aColorButtons) screen[GROUP_COLORS].aTargets.push_back(ButtonTarget(button, true));
    for (const BUTTON_DEF& button : aBankButtons) screen[GROUP_BANKS].aTargets.push_back(ButtonTarget(button, true));
    // The page arrows first, Quit last: what a child uses most comes soonest
    // when the highlight scans.
    // The undo button, there only with undo on, comes just after them: a slip
    // is best taken back at once.
    for (int nId : {ID_UP, ID_DOWN})
        screen[GROUP_COMMANDS].aTargets.push_back(ButtonTarget(aCommandButtons[nId - ID_QUIT], false));
    if (aUndoButton.hWnd) screen[GROUP_COMMANDS].aTargets.push_back(ButtonTarget(aUndoButton, true));
    for (int nId : {ID_CLEAR, ID_PRINT, ID_INFO, ID_QUIT})
        screen[GROUP_COMMANDS].aTargets.push_back(ButtonTarget(aCommandButtons[nId - ID_QUIT], false));
    return screen;
}

// The children's screen: a tile a child, in the order they are shown.
ACCESS_SCREEN PickerTargets() {
    const int count = static_cast<int>(std::min<size_t>(Settings.aszChildren.size(), PICKER_MOST));
    ACCESS_GROUP group;
    for (int n = 0; n < count; ++n) {
        const Rect rc = PickerTile(n, count);
        group.aTargets.push_back({rc, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, false});
    }
    return {group};
}

// Any other window: its buttons that can be pressed, in the order they were made.
ACCESS_SCREEN ButtonTargets(Window* hWnd) {
    ACCESS_GROUP group;
    for (Window* hChild : GetChildWindows(hWnd)) {
        if (GetClassName(hChild) != "button" || !IsWindowVisible(hChild) || !IsWindowEnabled(hChild)) continue;
        Rect rc;
        GetWindowRect(hChild, &rc);
        group.aTargets.push_back({rc, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, false});
    }
    if (group.aTargets.empty()) return {};
    return {group};
}

}  // namespace

ACCESS_SCREEN ScreenTargets(Window* hWnd) {
    if (!IsWindow(hWnd)) return {};
    if (hWnd != hWndMain) return ButtonTargets(hWnd);
    if (nScreenState == SCREEN_PICKER) return PickerTargets();
    if (nScreenState == SCREEN_COLORING) {
        // Until the controls are made, and while no page is loaded, there is nothing to act on.
        if (!aCommandButtons[0].hWnd || !lpDib) return {};
        return ColoringTargets();
    }
    if (!aOkButton.hWnd) return {};
    return {{{ButtonTarget(aOkButton, false)}}};
}

void ForgetPageRegions() {
    bRegionsKnown = false;
    aRegions.clear();
}

std::vector<int> RowLengths(int nTargets) {
    if (nTargets <= kRowMost) return {nTargets};
    // As many rows as a row has targets, or nearly: the fewest steps to
    // reach the last target of the last row.
    const int nRows = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(nTargets))));
    std::vector<int> aLengths;
    for (int i = 0; i < nRows; ++i) aLengths.push_back(nTargets * (i + 1) / nRows - nTargets * i / nRows);
    return aLengths;
}
