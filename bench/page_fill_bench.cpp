// A whole-page flood fill (303,600 pixels) as the program runs it: the point
// queue and a check for a waiting message after every point, and every 2,501
// points a frame (the page tiles the fill wrote, converted, composed and
// presented), on the headless display and a test clock that moves one tick at
// every reading (so no frame waits). Beside it, a bare breadth-first fill of
// the same page on a plain array, and the fill with its window hidden, which
// shows what composing and presenting the frames cost. The fill reports how
// much the process's memory grew while it ran. At the end, each fill's median
// against the bare fill's:
//
//   build/bench/page_fill_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/gmem.h"
#include "page/canvas.h"
#include "page/color_table.h"
#include "page/flood_fill.h"
#include "page/point_queue.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/system/clock.h"
#include "platform/window/window.h"
#include "ratio_reporter.h"

namespace {

plat::LResult BenchProc(plat::Window* hWnd, uint32_t message, plat::WParam wParam, plat::LParam lParam) {
    if (message == plat::WM_PAINT) {
        plat::PaintStruct ps;
        plat::BeginPaint(hWnd, &ps);
        plat::EndPaint(hWnd, &ps);
        return 0;
    }
    return plat::DefWindowProc(hWnd, message, wParam, lParam);
}

// The program's state for a fill: a main window on the headless display, the
// canvas blocks, the colour table and a page all of one region.
class FillSetup {
public:
    explicit FillSetup(bool bShown) : clock_(1'000'000'000, plat::kTickMicros) {
        plat::SetTimeSource(&clock_);
        plat::InstallBackend(std::make_unique<plat::HeadlessBackend>());
        static bool bRegistered = plat::RegisterClass(plat::WindowClass{0, BenchProc, nullptr, nullptr, "bench main"});
        (void)bRegistered;
        hWndMain = plat::CreateWindowEx(0, "bench main", "", plat::WS_POPUP, 0, 0, 800, 600, nullptr, 0, nullptr, nullptr);
        if (bShown) plat::ShowWindow(hWndMain, plat::SW_SHOW);
        AllocPageBlocks();
        InitColorTable();
        plat::DibHeader& h = bmiPage.bmiHeader;
        h = {40, PAGE_WIDTH, PAGE_HEIGHT, 1, 8, 0, PAGE_BYTES, 0, 0, 0, 0};
        std::memset(lpDib, 225, PAGE_BYTES);
        plat::Msg m;
        while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessage(&m);
    }
    ~FillSetup() {
        FreePageBlocks();
        plat::ShutdownWindows();
        hWndMain = nullptr;
        plat::InstallBackend(nullptr);
        plat::SetTimeSource(nullptr);
    }

private:
    plat::TestClock clock_;
};

long ProcStatusKib(const char* szField) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(szField, 0) == 0) return std::stol(line.substr(std::strlen(szField)));
    return -1;
}

// Resets the process's peak resident size, so that the next reading of VmHWM
// is the peak since now.
void ResetPeakMemory() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

size_t nMostBlocks = 0;
int CountBlocks(size_t nBlocks) {
    nMostBlocks = std::max(nMostBlocks, nBlocks + 1);
    return 0;
}

void FillWholePage(benchmark::State& state, bool bShown) {
    FillSetup setup(bShown);
    int c = 1;
    ResetPeakMemory();
    long nBaseKib = ProcStatusKib("VmRSS:");
    nMostBlocks = 0;
    SetPointQueueFaultHook(CountBlocks);
    for (auto _ : state) {
        c = c == 1 ? 2 : 1;
        FloodFill(330, 230, c);
        benchmark::ClobberMemory();
    }
    SetPointQueueFaultHook(nullptr);
    if (lpDib[0] != c || lpDib[PAGE_BYTES - 1] != c) state.SkipWithError("the fill did not cover the page");
    state.counters["ns_per_pixel"] =
        benchmark::Counter(static_cast<double>(PAGE_BYTES) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_growth_kib"] = static_cast<double>(ProcStatusKib("VmHWM:") - nBaseKib);
    state.counters["queue_kib"] = static_cast<double>(nMostBlocks * POINT_BLOCK_NODES * sizeof(POINT_NODE)) / 1024.0;
}

void BM_FloodFillWholePage(benchmark::State& state) { FillWholePage(state, true); }
void BM_FloodFillWholePageWindowHidden(benchmark::State& state) { FillWholePage(state, false); }

// The same fill with nothing around it: an array of offsets as the queue, the
// same neighbour order, the pixel written as it is queued.
void BM_BareArrayFill(benchmark::State& state) {
    std::vector<uint8_t> page(PAGE_BYTES, 225);
    std::vector<int> queue(PAGE_BYTES + 1);
    uint8_t c = 1;
    for (auto _ : state) {
        c = c == 1 ? 2 : 1;
        size_t nHead = 0, nTail = 0;
        queue[nTail++] = (PAGE_HEIGHT - 1 - 230) * PAGE_WIDTH + 330;
        while (nHead < nTail) {
            int nOffset = queue[nHead++];
            int x = nOffset % PAGE_WIDTH, nRow = nOffset / PAGE_WIDTH;
            auto Take = [&](int n) {
                if (page[n] != 0 && page[n] != c) {
                    queue[nTail++] = n;
                    page[n] = c;
                }
            };
            if (nRow < PAGE_HEIGHT - 1) Take(nOffset + PAGE_WIDTH);
            if (nRow > 0) Take(nOffset - PAGE_WIDTH);
            if (x > 0) Take(nOffset - 1);
            if (x < PAGE_WIDTH - 1) Take(nOffset + 1);
        }
        benchmark::DoNotOptimize(page.data());
        benchmark::ClobberMemory();
    }
    if (page[0] != c || page[PAGE_BYTES - 1] != c) state.SkipWithError("the fill did not cover the page");
    state.counters["ns_per_pixel"] =
        benchmark::Counter(static_cast<double>(PAGE_BYTES) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_FloodFillWholePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFillWholePageWindowHidden)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareArrayFill)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    return RunWithRatios(argc, argv,
                         {{"BM_FloodFillWholePage", "BM_BareArrayFill"},
                          {"BM_FloodFillWholePageWindowHidden", "BM_BareArrayFill"}});
}
