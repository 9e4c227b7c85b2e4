// The tracing of a page's lines, which runs whenever a page loads, for each of
// the six pages, beside the page load itself (LoadPage reading the built page
// file, its tracing included), and what the first drawing at a scale costs
// with the curves (their coverage made for the new page, then the whole page
// drawn) beside the same drawing without them. At the end, for each page and
// scale, what tracing and the curves add before the first colouring frame,
// as a part of one frame's time (a tick of 15.625 ms):
//
//   build/bench/page_outlines_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/gmem.h"
#include "page/canvas.h"
#include "page/color_table.h"
#include "page/page_file.h"
#include "page/page_outlines.h"
#include "platform/drawing/traced_lines.h"
#include "platform/system/clock.h"
#include "ratio_reporter.h"

namespace {

const char* const kPages[] = {"kite", "duck", "egg", "owl", "octopus", "tulip"};
const double kScales[] = {1.8, 3.6};

std::string PagePath(const std::string& page) { return std::string(TINTOREL_BINARY_DIR) + "/data/" + page + ".tpg"; }

void MakeCanvas() {
    if (lpDib) return;
    AllocPageBlocks();
    InitColorTable();
}

plat::IndexImage Canvas() { return {lpDib, PAGE_WIDTH, PAGE_HEIGHT, PAGE_WIDTH, true}; }

std::vector<uint32_t> Palette() {
    std::vector<uint32_t> palette(256);
    for (int i = 0; i < 256; ++i) {
        const plat::DibColor& c = bmiPage.bmiColors[i];
        palette[i] = 0xFF000000u | c.rgbRed << 16 | c.rgbGreen << 8 | c.rgbBlue;
    }
    return palette;
}

void Load(benchmark::State& state, const std::string& page) {
    MakeCanvas();
    const std::string path = PagePath(page);
    for (auto _ : state)
        if (!LoadPage(path.c_str())) state.SkipWithError("the page does not load");
}

void Trace(benchmark::State& state, const std::string& page) {
    MakeCanvas();
    if (!LoadPage(PagePath(page).c_str())) state.SkipWithError("the page does not load");
    for (auto _ : state) PageOutlines().Trace(Canvas(), 0);
}

// The whole page drawn at the scale, the page where a full screen of that
// scale puts it; with the curves, their coverage is made anew each time, as
// after a page load, by moving the page by a device pixel's fraction.
void Draw(benchmark::State& state, const std::string& page, double scale, bool curves) {
    MakeCanvas();
    if (!LoadPage(PagePath(page).c_str())) state.SkipWithError("the page does not load");
    plat::TracedLines plain;
    plat::TracedLines& lines = curves ? PageOutlines() : plain;
    const std::vector<uint32_t> palette = Palette();
    const plat::Rect device = plat::DeviceRectOf({scale, 0, 0}, {0, 0, PAGE_WIDTH, PAGE_HEIGHT});
    std::vector<uint32_t> pixels(static_cast<size_t>(device.Width() + 1) * (device.Height() + 1));
    int n = 0;
    for (auto _ : state) {
        const plat::ImagePlacement placement{scale, (n++ % 2) * 0.25, 0};
        lines.Draw(Canvas(), palette.data(), placement, {0, 0, PAGE_WIDTH, PAGE_HEIGHT},
                   {pixels.data(), device.Width() + 1, {0, 0, device.Width() + 1, device.Height() + 1}});
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}

// A page file may hold any indices: the tracing of the worst page there is,
// a line in every other pixel at random.
void TraceNoise(benchmark::State& state) {
    MakeCanvas();
    std::mt19937 random(1);
    for (int i = 0; i < PAGE_BYTES; ++i) lpDib[i] = random() % 2 ? 0 : 225;
    for (auto _ : state) PageOutlines().Trace(Canvas(), 0);
}

std::string Name(const char* what, const std::string& page, double scale = 0) {
    char text[80];
    if (scale > 0)
        std::snprintf(text, sizeof text, "BM_%s_%s_%g", what, page.c_str(), scale);
    else
        std::snprintf(text, sizeof text, "BM_%s_%s", what, page.c_str());
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* page : kPages) {
        benchmark::RegisterBenchmark(Name("Load", page).c_str(), Load, std::string(page))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("Trace", page).c_str(), Trace, std::string(page))
            ->Unit(benchmark::kMillisecond);
        for (double scale : kScales) {
            benchmark::RegisterBenchmark(Name("DrawCurves", page, scale).c_str(), Draw, std::string(page), scale, true)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(Name("DrawPlain", page, scale).c_str(), Draw, std::string(page), scale, false)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("BM_Trace_noise", TraceNoise)->Unit(benchmark::kMillisecond);

    InitializeSideBySide(std::vector<char*>(argv, argv + argc), 9);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double tick = plat::kTickMicros * 1e3;
    std::printf("\nMedians, side by side in this run:\n");
    for (const char* page : kPages) {
        const double load = reporter.Median(Name("Load", page)), trace = reporter.Median(Name("Trace", page));
        if (load > 0 && trace > 0)
            std::printf("  %-8s trace / page load (tracing included) = %.2f\n", page, trace / load);
        for (double scale : kScales) {
            const double curves = reporter.Median(Name("DrawCurves", page, scale));
            const double plain = reporter.Median(Name("DrawPlain", page, scale));
            if (curves > 0 && plain > 0)
                std::printf(
                    "  %-8s at %.1f: first drawing with curves / without = %.2f; trace and curves add %.2f "
                    "of a frame's time (%.1f ms)\n",
                    page, scale, curves / plain, (trace + curves - plain) / tick, (trace + curves - plain) / 1e6);
        }
    }
    const double noise = reporter.Median("BM_Trace_noise");
    if (noise > 0) std::printf("  a page of random lines: trace = %.2f of a frame's time\n", noise / tick);
    FreePageBlocks();
    return 0;
}
