// Composing and presenting the two screens on the headless display, against
// one plain 800 x 600 32-bit copy; and a bank change, which redraws the
// previous bank button and the 28 colour buttons.
//
//   build/bench/screen_compose_bench
//
// Each screen goes the program's way: composed in an off-screen buffer,
// copied to the window in one step, and the frame presented as it is when the
// program next waits (GdiFlush). The bank change counts its presents. At the
// end each median against the plain copy's.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/app_globals.h"
#include "page/canvas.h"
#include "page/color_table.h"
#include "page/page_file.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/drawing/load_bitmap.h"
#include "platform/system/resources.h"
#include "platform/window/window.h"
#include "screen/buttons.h"
#include "screen/frame.h"
#include "screen/intro_screen.h"
#include "screen/offscreen_buffer.h"
#include "ratio_reporter.h"

using namespace plat;

namespace {

bool bColoring = true;

LResult BenchProc(Window* hWnd, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_PAINT: {
            PaintStruct ps;
            Dc* hdc = BeginPaint(hWnd, &ps);
            if (bColoring) {
                OFFSCREEN_BUFFER buffer(hdc, 800, 600);
                DrawBorders(buffer.hdc);
                DrawPage(buffer.hdc);
                DrawTitle(buffer.hdc, 0);
                buffer.Blit(hdc, 0, 0);
            } else {
                DrawIntroScreen(hdc);
            }
            EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_DRAWITEM:
            return OnDrawItem(reinterpret_cast<const DrawItem*>(lParam));
        default:
            return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

// The main window with its 42 buttons and a page of stripes, made once.
struct Screen {
    Screen() {
        InstallBackend(std::make_unique<HeadlessBackend>());
        RegisterClass(WindowClass{0, BenchProc, nullptr, nullptr, "screenbench"});
        hInst = GetProgramInstance();
        hWndMain = CreateWindowEx(0, "screenbench", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, 0, hInst,
                                  nullptr);
        hbmTopBottomBorder.Reset(LoadBitmap(hInst, "TopBottomBorder"));
        hbmLeftRightBorder.Reset(LoadBitmap(hInst, "LeftRightBorder"));
        hbmDotPattern.Reset(LoadBitmap(hInst, "DotPattern"));
        hbmDotPatternShadow.Reset(LoadBitmap(hInst, "DotPatternShadow"));
        hbmTitles.Reset(LoadBitmap(hInst, "Titles"));

        InitColorTable();
        bmiPage.bmiHeader.biSize = sizeof(DibHeader);
        bmiPage.bmiHeader.biWidth = PAGE_WIDTH;
        bmiPage.bmiHeader.biHeight = PAGE_HEIGHT;
        bmiPage.bmiHeader.biPlanes = 1;
        bmiPage.bmiHeader.biBitCount = 8;
        AllocPageBlocks();
        for (int i = 0; i < PAGE_BYTES; ++i) lpDib[i] = static_cast<uint8_t>(1 + (i / 7) % 224);

        CreateControls(hWndMain);
        Msg m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
    // The pictures and blocks go before the drawing registry, which this
    // screen's making created.
    ~Screen() {
        for (OwnedBitmap* lpSet : {ahbmCommandUp, ahbmCommandDown})
            for (int i = 0; i < 6; ++i) lpSet[i].Reset();
        for (OwnedBitmap& hbm : ahbmBank) hbm.Reset();
        for (OwnedBitmap& hbm : ahbmColor) hbm.Reset();
        for (OwnedBitmap* lpHbm : {&hbmTopBottomBorder, &hbmLeftRightBorder, &hbmDotPattern, &hbmDotPatternShadow,
                                   &hbmTitles})
            lpHbm->Reset();
        FreePageBlocks();
    }
};

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

void RepaintAll() {
    InvalidateRect(hWndMain, nullptr, false);
    UpdateWindow(hWndMain);
    GdiFlush();
}

void BM_PlainCopy(benchmark::State& state) {
    std::vector<uint32_t> from(800 * 600, 0xFF336699u), to(800 * 600);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainCopy);

void BM_PlainBlit(benchmark::State& state) {
    OFFSCREEN_BUFFER from(nullptr, 800, 600), to(nullptr, 800, 600);
    for (auto _ : state) benchmark::DoNotOptimize(from.Blit(to.hdc, 0, 0));
}
BENCHMARK(BM_PlainBlit);

// Frame, page and title composed and copied to the window, then presented
// with the 42 buttons.
void BM_ColoringScreen(benchmark::State& state) {
    TheScreen();
    bColoring = true;
    for (auto _ : state) RepaintAll();
}
BENCHMARK(BM_ColoringScreen);

// The same with every button drawing itself again from its images.
void BM_ColoringScreenAndButtons(benchmark::State& state) {
    TheScreen();
    bColoring = true;
    for (auto _ : state) {
        InvalidateRect(hWndMain, nullptr, false);
        for (const BUTTON_DEF& b : aCommandButtons) InvalidateRect(b.hWnd, nullptr, false);
        for (const BUTTON_DEF& b : aBankButtons) InvalidateRect(b.hWnd, nullptr, false);
        for (const BUTTON_DEF& b : aColorButtons) InvalidateRect(b.hWnd, nullptr, false);
        Msg m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
        UpdateWindow(hWndMain);
        GdiFlush();
    }
}
BENCHMARK(BM_ColoringScreenAndButtons);

void BM_IntroScreen(benchmark::State& state) {
    TheScreen();
    bColoring = false;
    for (auto _ : state) RepaintAll();
    bColoring = true;
}
BENCHMARK(BM_IntroScreen);

void BM_BankChange(benchmark::State& state) {
    TheScreen();
    auto* display = static_cast<HeadlessBackend*>(CurrentBackend());
    const long nPresentsBefore = display->PresentCount();
    int nBank = 0;
    for (auto _ : state) {
        SelectBank(ID_BANK_FIRST + nBank);
        GdiFlush();
        nBank = (nBank + 1) % 8;
    }
    state.counters["presents"] = static_cast<double>(display->PresentCount() - nPresentsBefore) / state.iterations();
}
BENCHMARK(BM_BankChange);

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv,
                         {{"BM_ColoringScreen", "BM_PlainCopy"},
                          {"BM_IntroScreen", "BM_PlainCopy"},
                          {"BM_BankChange", "BM_PlainCopy"}});
}
