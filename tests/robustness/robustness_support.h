#pragma once
// What the robustness tests share: the line pixels of the pages that come with
// the program, a check of a page file against them, and a print system whose
// one printer takes every job.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "page/canvas.h"
#include "platform/print/print_system.h"

namespace robust {

inline const char* const kPageNames[6] = {"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg"};

// The bytes of a regular file; empty for anything else.
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// 1 for each line pixel of a one-bit page file, in the canvas's layout
// (bottom row first, 660 bytes a row). Empty when the file is no such page.
std::vector<uint8_t> LineMask(const std::vector<uint8_t>& oneBitFile);

// What is wrong with a canvas of that page, or empty: every index must be at
// most 225, and exactly the line pixels 0.
std::string CanvasFault(const uint8_t* lpPixels, const std::vector<uint8_t>& lineMask);

// The pixels of an eight-bit page file as the program writes it, or empty
// when the file is not one.
std::vector<uint8_t> SavedPixels(const std::vector<uint8_t>& file);

// A click of the fill at page point (x, y) (0, 0 the top-left pixel) with a
// colour index.
struct PageFill {
    int x;
    int y;
    uint8_t colour;
};

// What a page of that line drawing holds after the fills, in the canvas's
// layout, worked out from the drawing alone: lines 0, the background 225, and
// each fill's 4-connected region of non-line pixels its colour (a region of
// one pixel keeps its colour).
std::vector<uint8_t> PixelsAfterFills(const std::vector<uint8_t>& lineMask, const std::vector<PageFill>& fills);

// Where page point (x, y) lies in the canvas's layout (the bottom row first).
inline size_t CanvasIndex(int x, int y) { return static_cast<size_t>(PAGE_HEIGHT - 1 - y) * PAGE_WIDTH + x; }

// The page points a fill at (x, y) reaches, in the order its 4-connected search
// reaches them (the start first, the farthest last); empty on a line.
std::vector<std::pair<int, int>> RegionOf(const std::vector<uint8_t>& lineMask, int x, int y);

// One printer, "Soak printer", with a small page, that accepts every step.
class AcceptingPrintSystem final : public plat::PrintSystem {
public:
    std::vector<plat::PrintDestination> Destinations() override { return {{"Soak printer", true}}; }
    std::unique_ptr<plat::PrintDevice> Open(const std::string& name) override;
    int nJobsEnded = 0;
};

}  // namespace robust
