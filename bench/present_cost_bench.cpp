// What it costs to bring a changed part of the frame to the display: the SDL
// backend's present of a fill frame's changed rectangles (40 runs of 8 x 8
// page tiles, at the screen's scale) on a private Xvfb, against a bare copy
// of the same pixels in memory. Per changed pixel, side by side.
//
//   build/bench/present_cost_bench                       # 800 x 600, scale 1
//   TINTOREL_BENCH_SCREEN=1920x1080 build/bench/present_cost_bench   # 1.8
//   TINTOREL_BENCH_SCREEN=3840x2160 build/bench/present_cost_bench   # 3.6

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/drawing/device_scale.h"
#include "ratio_reporter.h"
#include "xvfb_server.h"

using namespace plat;

namespace {

int gWidth = 800;
int gHeight = 600;
SdlBackend* gBackend = nullptr;
Surface gFrame;
std::vector<Rect> gChanged;
long long gChangedPixels = 0;

// A fill's frame: the tiles its front crossed, in runs across the page.
void MakeChanged(DeviceScale scale) {
    gChanged.clear();
    gChangedPixels = 0;
    for (int k = 0; k < 40; ++k) {
        const int x = 70 + (k * 37) % 600, y = 70 + (k * 53) % 400;
        const Rect r = scale.ToDevice({x, y, x + 8 * (1 + k % 4), y + 8});
        gChanged.push_back(r);
        gChangedPixels += static_cast<long long>(r.Width()) * r.Height();
    }
}

void Present(benchmark::State& state) {
    unsigned shade = 0;
    for (auto _ : state) {
        // Something new in the changed parts each time.
        for (const Rect& r : gChanged) gFrame.Fill(r, MakePixel(shade, 255 - shade, 128));
        shade = (shade + 1) & 0xFF;
        gBackend->Present(gFrame, gChanged);
    }
    state.counters["ns_per_changed_pixel"] =
        benchmark::Counter(static_cast<double>(state.iterations() * gChangedPixels),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BareCopy(benchmark::State& state) {
    Surface copy(gFrame.Width(), gFrame.Height());
    unsigned shade = 0;
    for (auto _ : state) {
        for (const Rect& r : gChanged) gFrame.Fill(r, MakePixel(shade, 255 - shade, 128));
        shade = (shade + 1) & 0xFF;
        for (const Rect& r : gChanged) copy.Copy(r, gFrame, r.left, r.top);
        benchmark::DoNotOptimize(copy.Data());
    }
    state.counters["ns_per_changed_pixel"] =
        benchmark::Counter(static_cast<double>(state.iterations() * gChangedPixels),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* size = std::getenv("TINTOREL_BENCH_SCREEN")) std::sscanf(size, "%dx%d", &gWidth, &gHeight);
    XvfbServer server;
    char templ[] = "/tmp/tintorel-present-bench-XXXXXX";
    if (!mkdtemp(templ) || !server.Start(gWidth, gHeight, std::string(templ) + "/xvfb.log")) {
        std::fprintf(stderr, "present_cost_bench: Xvfb cannot start here: %s\n", server.Error().c_str());
        return 1;
    }
    setenv("DISPLAY", server.Display().c_str(), 1);
    SdlBackend backend;
    if (!backend.Open("present bench") || !backend.EnterFullscreen()) return 1;
    backend.Show();
    gBackend = &backend;
    const DeviceScale scale = backend.FrameScale();
    const Rect frame = scale.ToDevice({0, 0, kScreenWidth, kScreenHeight});
    gFrame = Surface(frame.Width(), frame.Height(), MakePixel(200, 200, 200));
    backend.Present(gFrame, {gFrame.Bounds()});
    MakeChanged(scale);
    std::printf("screen %d x %d, scale %.2f, %lld changed pixels a frame\n", gWidth, gHeight, scale.Factor(),
                gChangedPixels);
    benchmark::RegisterBenchmark("Present", Present)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BareCopy", BareCopy)->Unit(benchmark::kMicrosecond);
    const int rc = RunWithRatios(argc, argv, {{"Present", "BareCopy"}});
    backend.Close();
    server.Stop();
    return rc;
}
