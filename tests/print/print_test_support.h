#pragma once
// What the printing tests share: a canvas with a colour table and a pattern
// whose every pixel can be told apart by position, the picture each rendering
// must put on the page, and a print system that records and fails on demand.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/surface.h"
#include "platform/print/print_system.h"

// Owns the three pixel blocks and fills bmiPage, for one test.
class TestCanvas {
public:
    TestCanvas();
    ~TestCanvas();
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    // Page pixel (x, y) from the top-left.
    void Set(int x, int y, uint8_t index);
    uint8_t Get(int x, int y) const;
    // Every index 0..225 spread over the page so that neighbours differ.
    void FillPattern();
    void Fill(uint8_t index);
};

// The colour bmiPage's colour table gives an index.
plat::Pixel IndexPixel(uint8_t index);

// The framed, turned picture as the page shows it before any enlargement:
// (H + 2 b) x (W + 2 b) pixels with a b-pixel black border.
class FramedPicture {
public:
    explicit FramedPicture(int border);
    int Width() const { return width_; }
    int Height() const { return height_; }
    plat::Pixel At(int u, int v) const;

private:
    int border_;
    int width_;
    int height_;
};

// Compares a page raster with rows vFirst .. vFirst + vCount - 1 of `expected`
// drawn scaled into the rectangle (x, y, w, h): one sample at the centre of
// every source cell, where it falls on the page.
struct PlacementCheck {
    long samples = 0;
    long mismatches = 0;
    std::string firstMismatch;
};
PlacementCheck CheckPlacement(const plat::Surface& page, const FramedPicture& expected, int vFirst, int vCount, int x,
                              int y, int w, int h);

// The bounding box of everything not white on the page.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};
Box InkBox(const plat::Surface& page);

// A print system for the job's paths: destinations as given, devices that fail
// at the step they are told to and record what they were asked.
struct FakeJobLog {
    std::vector<std::string> steps;
    std::string documentName;
    plat::Surface page;
    int nPumps = 0;
    // The program's state as each step saw it.
    std::vector<int> busyAtStep;
    std::vector<bool> mainEnabledAtStep;
};

class FakePrintSystem final : public plat::PrintSystem {
public:
    std::vector<plat::PrintDestination> destinations{{"Office", false}, {"Kitchen", true}};
    int width = 2400;
    int height = 3150;
    std::string failAt;  // "StartDocument", "StartPage", "EndPage", "EndDocument" or "Open"
    std::vector<std::string> opened;
    FakeJobLog log;
    // Called at every step of a device, before it answers.
    std::function<void(const std::string& step)> onStep;

    std::vector<plat::PrintDestination> Destinations() override { return destinations; }
    std::unique_ptr<plat::PrintDevice> Open(const std::string& name) override;
};
