// From the Print command to the job handed to CUPS, per print mode, at 300 dpi
// on an A4 page, with its parts timed apart: the rendering on the printer's
// raster, the PDF encoding, and the whole job on the CUPS device (encoding and
// submission; submission is the difference). The CUPS figures need a private
// scheduler, started here with the tests' script; without one they are skipped.
//
//   build/bench/print_job_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app_globals.h"
#include "page/canvas.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/print/paper.h"
#include "platform/print/pdf_page.h"
#include "platform/print/print_system.h"
#include "platform/print/printing.h"
#include "platform/window/window.h"
#include "print/print_job.h"
#include "print/print_render.h"

using namespace plat;

namespace {

// The generic PDF driver's A4 as the scheduler reports it: 2329 x 3208 pixels.
const Paper kPaper{20990, 29704, 635, 635, 1270, 1270};

std::string ScriptPath() {
    std::string here = __FILE__;
    return here.substr(0, here.rfind("/bench/")) + "/tests/print/private_cupsd.sh";
}

struct Bench {
    HeadlessBackend* display = nullptr;
    std::string cupsDir;
    bool bCups = false;

    Bench() {
        AllocPageBlocks();
        bmiPage.bmiHeader = {40, PAGE_WIDTH, PAGE_HEIGHT, 1, 8, 0, PAGE_BYTES, 0, 0, 256, 0};
        for (int i = 0; i < 256; ++i)
            bmiPage.bmiColors[i] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 0};
        // A coloured page: blocks of colour on the background, with lines.
        for (int y = 0; y < PAGE_HEIGHT; ++y)
            for (int x = 0; x < PAGE_WIDTH; ++x)
                lpDib[PixelOffset(x, y)] = (x % 110 < 3 || y % 90 < 3) ? 0 : x > 450 ? 225 : ((x / 30 + y / 30 * 5) % 224 + 1);

        auto backend = std::make_unique<HeadlessBackend>();
        display = backend.get();
        InstallBackend(std::move(backend));
        RegisterClass(WindowClass{0, DefWindowProc, nullptr, nullptr, "BENCHMAIN"});
        hWndMain = CreateWindowEx(0, "BENCHMAIN", "main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, 0, nullptr,
                                  nullptr);
        hcurWait = LoadCursor(nullptr, IDC_WAIT);

        char templ[] = "/tmp/tintorel-bench-cups-XXXXXX";
        if (mkdtemp(templ)) {
            cupsDir = templ;
            std::string command = ScriptPath() + " start " + cupsDir + " " + std::to_string(getpid()) + " > /dev/null";
            bCups = std::system(command.c_str()) == 0;
            if (bCups) setenv("CUPS_SERVER", (cupsDir + "/cups.sock").c_str(), 1);
        }
    }
    ~Bench() {
        if (!cupsDir.empty()) {
            std::system((ScriptPath() + " stop " + cupsDir).c_str());
            std::error_code ec;
            std::filesystem::remove_all(cupsDir, ec);
        }
        ShutdownWindows();
        InstallBackend(nullptr);
        FreePageBlocks();
    }
};

Bench& TheBench() {
    static Bench bench;
    return bench;
}

int Render(Dc* dc, int mode) {
    nPrintMode = mode;
    int16_t x = static_cast<int16_t>(GetDeviceCaps(dc, HORZRES));
    int16_t y = static_cast<int16_t>(GetDeviceCaps(dc, VERTRES));
    return mode == 0 ? RenderDefault(dc, x, y) : RenderAlternate(dc, x, y);
}

void BM_Render(benchmark::State& state) {
    TheBench();
    Dc* dc = CreateRasterDC(PrintableWidthPixels(kPaper), PrintableHeightPixels(kPaper));
    for (auto _ : state) {
        PatBlt(dc, 0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), WHITENESS);
        benchmark::DoNotOptimize(Render(dc, static_cast<int>(state.range(0))));
    }
    DeleteDC(dc);
}
BENCHMARK(BM_Render)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_EncodePdf(benchmark::State& state) {
    TheBench();
    Dc* dc = CreateRasterDC(PrintableWidthPixels(kPaper), PrintableHeightPixels(kPaper));
    Render(dc, static_cast<int>(state.range(0)));
    std::vector<uint8_t> pdf;
    for (auto _ : state) benchmark::DoNotOptimize(EncodePdfPage(*TargetSurface(dc), kPaper, pdf, nullptr));
    state.counters["pdf_bytes"] = static_cast<double>(pdf.size());
    DeleteDC(dc);
}
BENCHMARK(BM_EncodePdf)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The CUPS device alone: job created, page encoded, document sent.
void BM_CupsDeviceJob(benchmark::State& state) {
    Bench& bench = TheBench();
    if (!bench.bCups) {
        state.SkipWithError("no private CUPS scheduler could be started");
        return;
    }
    Dc* dc = CreateRasterDC(PrintableWidthPixels(kPaper), PrintableHeightPixels(kPaper));
    Render(dc, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<PrintDevice> device = CurrentPrintSystem().Open("tintorel-pdf");
        bool ok = device && device->StartDocument("Tintorel: Printing", nullptr) && device->StartPage() &&
                  device->EndPage(*TargetSurface(dc), nullptr) && device->EndDocument(nullptr);
        if (!ok) {
            state.SkipWithError("the CUPS job failed");
            break;
        }
    }
    DeleteDC(dc);
}
BENCHMARK(BM_CupsDeviceJob)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The whole Print command: dialog answered at once, rendering, encoding, sending.
void BM_PrintPage(benchmark::State& state) {
    Bench& bench = TheBench();
    if (!bench.bCups) {
        state.SkipWithError("no private CUPS scheduler could be started");
        return;
    }
    nPrintMode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        bench.display->Press(VK_RETURN);
        if (PrintPage(hInst, hWndMain) != 0) {
            state.SkipWithError("the print job failed");
            break;
        }
    }
}
BENCHMARK(BM_PrintPage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
