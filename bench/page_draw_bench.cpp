// DrawPage: the 660 x 460 canvas through its colour table onto a 32-bit
// surface (an 800 x 600 memory bitmap, as the screen composition uses), beside
// a plain loop that looks the same bytes up in a table of 256 pixels; at the
// end the one's median against the other's:
//
//   build/bench/page_draw_bench

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/gmem.h"
#include "page/canvas.h"
#include "page/color_table.h"
#include "page/page_file.h"
#include "platform/drawing/drawing.h"
#include "platform/drawing/surface.h"
#include "ratio_reporter.h"

namespace {

void MakeCanvas() {
    AllocPageBlocks();
    InitColorTable();
    bmiPage.bmiHeader = {40, PAGE_WIDTH, PAGE_HEIGHT, 1, 8, 0, PAGE_BYTES, 0, 0, 0, 0};
    std::mt19937 random(1);
    for (int i = 0; i < PAGE_BYTES; ++i) lpDib[i] = static_cast<uint8_t>(random() % 226);
}

void FreeCanvas() {
    FreePageBlocks();
}

void BM_DrawPage(benchmark::State& state) {
    MakeCanvas();
    plat::Dc* hdc = plat::CreateCompatibleDC(nullptr);
    plat::Bitmap* hbm = plat::CreateCompatibleBitmap(hdc, 800, 600);
    plat::Bitmap* hbmOld = plat::SelectObject(hdc, hbm);
    for (auto _ : state) {
        DrawPage(hdc);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PAGE_BYTES);
    plat::SelectObject(hdc, hbmOld);
    plat::DeleteObject(hbm);
    plat::DeleteDC(hdc);
    FreeCanvas();
}

// The same pixels by hand: a table of 256 pixels built from the canvas's
// colour table, then one lookup per byte, rows turned top-down into place.
void BM_TableLookupLoop(benchmark::State& state) {
    MakeCanvas();
    plat::Surface target(800, 600);
    for (auto _ : state) {
        plat::Pixel aTable[256];
        for (int i = 0; i < 256; ++i) {
            const plat::DibColor& c = bmiPage.bmiColors[i];
            aTable[i] = plat::MakePixel(c.rgbRed, c.rgbGreen, c.rgbBlue);
        }
        for (int y = 0; y < PAGE_HEIGHT; ++y) {
            const uint8_t* lpSrc = lpDib + static_cast<size_t>(PAGE_HEIGHT - 1 - y) * PAGE_WIDTH;
            plat::Pixel* lpDst = target.Row(70 + y) + 70;
            for (int x = 0; x < PAGE_WIDTH; ++x) lpDst[x] = aTable[lpSrc[x]];
        }
        benchmark::DoNotOptimize(target.Data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PAGE_BYTES);
    FreeCanvas();
}

}  // namespace

BENCHMARK(BM_DrawPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableLookupLoop)->Unit(benchmark::kMicrosecond);
int main(int argc, char** argv) { return RunWithRatios(argc, argv, {{"BM_DrawPage", "BM_TableLookupLoop"}}); }
