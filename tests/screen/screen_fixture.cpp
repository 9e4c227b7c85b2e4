/*
 * Runs the screen code's painting and button handling inside a plain window on a scripted display,
 * without the program's own main loop. SetUp installs the test clock and display, then makes the
 * window and loads the bitmaps; TearDown undoes this and resets the globals the screen code
 * shares. Between them, the Show methods create buttons and call PaintAs, which sets two
 * file-level variables that FixtureProc reads when WM_PAINT arrives. Button commands come back
 * through FixtureProc, which logs them before acting on them.
 */
#include "screen_fixture.h"

#include <memory>
#include <stdexcept>

#include "core/app_globals.h"
#include "page/color_table.h"
#include "platform/drawing/load_bitmap.h"
#include "platform/system/resources.h"
#include "screen/buttons.h"
#include "screen/frame.h"
#include "screen/intro_screen.h"
#include "screen/offscreen_buffer.h"

using namespace plat;

// Static because FixtureProc is a free function with no fixture object to reach; SetUp empties it
// so ids don't carry over between tests.
std::vector<int> ScreenFixture::commands_;

namespace {

bool gColoring = false;
int gTitleRow = 0;

template <size_t N>
void DeleteAll(OwnedBitmap (&ahbm)[N]) {
    for (OwnedBitmap& hbm : ahbm) hbm.Reset();
}

LResult FixtureProc(Window* hWnd, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_PAINT: {
            PaintStruct ps;
            Dc* hdc = BeginPaint(hWnd, &ps);
            if (gColoring) {
                // The frame is composed off screen and copied in one go, so borders and title
                // reach the window together.
                OFFSCREEN_BUFFER buffer(hdc, 800, 600);
                DrawBorders(buffer.hdc);
                DrawTitle(buffer.hdc, gTitleRow);
                buffer.Blit(hdc, 0, 0);
            } else {
                DrawIntroScreen(hdc);
            }
            EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_SETCURSOR:
            SetFocus(hWnd);
            return 0;
        case WM_DRAWITEM:
            return OnDrawItem(reinterpret_cast<const DrawItem*>(lParam));
        case WM_COMMAND: {
            int nId = LoWord(wParam);
            // Logged before the range checks, so ids that select nothing are recorded too.
            ScreenFixture::commands_.push_back(nId);
            if (nId >= ID_BANK_FIRST && nId <= ID_BANK_LAST) return SelectBank(nId);
            if (nId >= ID_COLOR_FIRST && nId <= ID_COLOR_LAST) return SelectColor(nId);
            return 0;
        }
        default:
            return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

}  // namespace

const Surface& Pixels(Bitmap* hbm) {
    const Surface* surface = BitmapSurface(hbm);
    if (!surface) throw std::runtime_error("missing bitmap");
    return *surface;
}

void ScreenFixture::SetUp() {
    gColoring = false;
    commands_.clear();
    SetTimeSource(&clock_);
    auto display = std::make_unique<ScriptedDisplay>();
    // A borrowed pointer, taken before the move below gives the display away.
    display_ = display.get();
    InstallBackend(std::move(display));
    // The static runs the registration once per process; later tests reuse the class and its
    // remembered result.
    static bool bRegistered = RegisterClass(WindowClass{0, FixtureProc, nullptr, nullptr, "screenfixture"});
    ASSERT_TRUE(bRegistered);
    hInst = GetProgramInstance();
    hWndMain = CreateWindowEx(0, "screenfixture", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, 0, hInst, nullptr);
    ASSERT_NE(hWndMain, nullptr);
    hbmTopBottomBorder.Reset(LoadBitmap(hInst, "TopBottomBorder"));
    hbmLeftRightBorder.Reset(LoadBitmap(hInst, "LeftRightBorder"));
    hbmDotPattern.Reset(LoadBitmap(hInst, "DotPattern"));
    hbmDotPatternShadow.Reset(LoadBitmap(hInst, "DotPatternShadow"));
    hbmTitles.Reset(LoadBitmap(hInst, "Titles"));
    hbrNull = GetStockBrush(NULL_BRUSH);
    ASSERT_TRUE(hbmTopBottomBorder && hbmLeftRightBorder && hbmDotPattern && hbmDotPatternShadow && hbmTitles);
}

// GoogleTest calls this even after a fatal failure in SetUp, so the window or some bitmaps may be
// absent here. Windows go first, while the bitmaps their painting draws from still exist.
void ScreenFixture::TearDown() {
    ShutdownWindows();
    // Back to the selection a run starts with, for the next test in this process.
    nCurrentBank = 2001;
    nBankOffset = 28;
    nCurrentColorButton = 2008;
    iCurColor = 29;
    aOkButton.hWnd = nullptr;
    for (BUTTON_DEF& b : aCommandButtons) b.hWnd = nullptr;
    for (BUTTON_DEF& b : aBankButtons) b.hWnd = nullptr;
    for (BUTTON_DEF& b : aColorButtons) b.hWnd = nullptr;
    DeleteAll(ahbmCommandUp);
    DeleteAll(ahbmCommandDown);
    DeleteAll(ahbmBank);
    DeleteAll(ahbmColor);
    hbmTopBottomBorder.Reset();
    hbmLeftRightBorder.Reset();
    hbmDotPattern.Reset();
    hbmDotPatternShadow.Reset();
    hbmTitles.Reset();
    InstallBackend(nullptr);
    // clock_ is destroyed with the fixture, so the time source must let go of it.
    SetTimeSource(nullptr);
    hWndMain = nullptr;
}

void ScreenFixture::Drain() {
    Msg m;
    // PeekMessage returns false on an empty queue instead of waiting; messages posted by a handler
    // meanwhile are dispatched too.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

void ScreenFixture::PaintAs(Paint paint, int nTitleRow) {
    gColoring = paint == Paint::Coloring;
    gTitleRow = nTitleRow;
    InvalidateRect(hWndMain, nullptr, false);
    UpdateWindow(hWndMain);
    Drain();
}

void ScreenFixture::ShowIntro() {
    CreateOkButton();
    PaintAs(Paint::Intro);
}

void ScreenFixture::ShowColoring() {
    // Set before the buttons exist, so a paint handled during their creation already draws the
    // colouring frame.
    gColoring = true;
    CreateControls(hWndMain);
    PaintAs(Paint::Coloring);
}

::testing::AssertionResult ScreenFixture::FrameShows(int x, int y, int w, int h, const Surface& source, int sx,
                                                     int sy) const {
    // Stops at the first mismatch, row by row: with x = 12, y = 12 and sx = sy = 0, a difference
    // at i = 3, j = 2 is reported as frame (15, 14), source (3, 2).
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (FrameAt(x + i, y + j) != source.At(sx + i, sy + j))
                return ::testing::AssertionFailure()
                       << "frame pixel (" << x + i << ", " << y + j << ") is " << std::hex << FrameAt(x + i, y + j)
                       << ", source (" << std::dec << sx + i << ", " << sy + j << ") is " << std::hex
                       << source.At(sx + i, sy + j);
    return ::testing::AssertionSuccess();
}
