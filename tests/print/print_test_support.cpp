/*
 * Puts known contents into the program's own page blocks and bmiPage, works out what a rendering
 * of them must look like, and measures a raster against that. FramedPicture and IndexPixel keep no
 * copy: they read lpDib and bmiPage at each call, so the canvas must still be allocated and
 * unchanged since it was rendered. The fake devices likewise hold no results themselves; they
 * write into the log of the FakePrintSystem that opened them.
 */
#include "print_test_support.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "core/app_globals.h"
#include "core/screen_state.h"
#include "page/canvas.h"
#include "platform/window/window.h"

using namespace plat;

namespace {

constexpr int W = PAGE_WIDTH;
constexpr int H = PAGE_HEIGHT;

// Index 225 is a light grey distinct from the white of 56, so a rendering that left the background
// unwhitened shows up as a mismatch.
DibColor TableColor(int i) {
    if (i == 0) return {0, 0, 0, 0};
    if (i == 56) return {255, 255, 255, 0};
    if (i == 225) return {239, 239, 239, 0};
    // Red carries the index itself, so no other entry is black or white.
    return {static_cast<uint8_t>((i * 37) & 0xFF), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 0};
}

}  // namespace

TestCanvas::TestCanvas() {
    if (!AllocPageBlocks()) throw std::bad_alloc();
    bmiPage = {};
    bmiPage.bmiHeader.biSize = 40;
    bmiPage.bmiHeader.biWidth = W;
    // A positive height makes the bitmap bottom-up: the first row in memory is the bottom one.
    bmiPage.bmiHeader.biHeight = H;
    bmiPage.bmiHeader.biPlanes = 1;
    bmiPage.bmiHeader.biBitCount = 8;
    bmiPage.bmiHeader.biSizeImage = PAGE_BYTES;
    bmiPage.bmiHeader.biClrUsed = 256;
    for (int i = 0; i < 256; ++i) bmiPage.bmiColors[i] = TableColor(i);
    Fill(225);
}

TestCanvas::~TestCanvas() { FreePageBlocks(); }

void TestCanvas::Set(int x, int y, uint8_t index) { lpDib[PixelOffset(x, y)] = index; }

uint8_t TestCanvas::Get(int x, int y) const { return lpDib[PixelOffset(x, y)]; }

// Steps of 7 across and 31 down share no factor with 226, so a row runs through all the indices
// before repeating. Pixel (2, 1) gets 14 + 31 = 45.
void TestCanvas::FillPattern() {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) Set(x, y, static_cast<uint8_t>((x * 7 + y * 31) % 226));
}

void TestCanvas::Fill(uint8_t index) { std::fill(lpDib.Get(), lpDib.Get() + PAGE_BYTES, index); }

Pixel IndexPixel(uint8_t index) {
    const DibColor& c = bmiPage.bmiColors[index];
    return MakePixel(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

// The quarter turn swaps the sides, so the width comes from H and the height from W.
FramedPicture::FramedPicture(int border) : border_(border), width_(H + 2 * border), height_(W + 2 * border) {}

// With a border of 4, (4, 4) is c = 0, t = 0 and shows canvas pixel (W - 1, 0), the top-right
// corner. Points outside the picture are black.
Pixel FramedPicture::At(int u, int v) const {
    int c = u - border_;
    int t = v - border_;
    if (c < 0 || c >= H || t < 0 || t >= W) return MakePixel(0, 0, 0);
    // Turned a quarter anticlockwise: column c, row t of the turned picture is
    // the canvas's column W - 1 - t, row c.
    uint8_t index = lpDib[PixelOffset(W - 1 - t, c)];
    return IndexPixel(index == 225 ? 56 : index);
}

PlacementCheck CheckPlacement(const Surface& page, const FramedPicture& expected, int vFirst, int vCount, int x, int y,
                              int w, int h) {
    PlacementCheck check;
    auto compare = [&](int px, int py, Pixel want) {
        // Samples off the page are dropped uncounted, so zero mismatches mean little unless the
        // caller also checks samples.
        if (px < 0 || py < 0 || px >= page.Width() || py >= page.Height()) return;
        ++check.samples;
        Pixel got = page.At(px, py) | 0xFF000000u;
        if (got != want) {
            if (check.mismatches++ == 0) {
                char text[128];
                std::snprintf(text, sizeof text, "at (%d, %d): %08X, expected %08X", px, py, got, want);
                check.firstMismatch = text;
            }
        }
    };
    for (int v = 0; v < vCount; ++v)
        for (int u = 0; u < expected.Width(); ++u) {
            // The odd numerator over twice the count hits the cell's centre: 466 columns drawn
            // 1864 wide from x = 268 put column 0 at 268 + 1864 / 932 = 270.
            long long px = x + (2LL * u + 1) * w / (2LL * expected.Width());
            long long py = y + (2LL * v + 1) * h / (2LL * vCount);
            compare(static_cast<int>(px), static_cast<int>(py), expected.At(u, vFirst + v));
        }
    return check;
}

Box InkBox(const Surface& page) {
    // Starts inside out, so a blank page returns left >= right. The right and bottom edges are
    // exclusive.
    Box box{page.Width(), page.Height(), 0, 0};
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x)
            if ((page.At(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

namespace {

class FakePrintDevice final : public PrintDevice {
public:
    // Keeps a reference, so the system must outlive its devices.
    FakePrintDevice(FakePrintSystem& system) : system_(system) {}
    int PageWidth() const override { return system_.width; }
    int PageHeight() const override { return system_.height; }
    bool StartDocument(const std::string& name, const JobPump&) override {
        system_.log.documentName = name;
        return Step("StartDocument");
    }
    bool StartPage() override { return Step("StartPage"); }
    bool EndPage(const Surface& page, const JobPump&) override {
        system_.log.page = page;
        return Step("EndPage");
    }
    bool EndDocument(const JobPump& pump) override {
        // A device sending the job calls the pump as it goes.
        for (int i = 0; i < 3; ++i)
            if (pump && pump()) ++system_.log.nPumps;
        return Step("EndDocument");
    }
    // Bypasses Step, so steps gains an entry that busyAtStep and mainEnabledAtStep do not.
    void Abandon() override { system_.log.steps.push_back("Abandon"); }

private:
    bool Step(const char* name) {
        system_.log.steps.push_back(name);
        system_.log.busyAtStep.push_back(bBusy);
        system_.log.mainEnabledAtStep.push_back(hWndMain && IsWindowEnabled(hWndMain));
        // Runs after the step is logged but before failAt is read, so the callback can still make
        // this very step fail.
        if (system_.onStep) system_.onStep(name);
        return system_.failAt != name;
    }
    FakePrintSystem& system_;
};

}  // namespace

std::unique_ptr<PrintDevice> FakePrintSystem::Open(const std::string& name) {
    opened.push_back(name);
    if (failAt == "Open") return nullptr;
    return std::make_unique<FakePrintDevice>(*this);
}
