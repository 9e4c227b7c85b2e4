// Makes the picture of the program that opens the README (and that the menu's
// AppStream metadata shows): the colouring screen of the headless run, the
// kite's left half coloured region by region in the colours of the first
// bank, as a child would.
//
//   tintorel_screen_picture OUTPUT.png

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/settings.h"
#include "page/canvas.h"
#include "platform/drawing/png_file.h"
#include "robustness_support.h"
#include "scenario.h"
#include "screen/buttons.h"

namespace fs = std::filesystem;
using namespace plat;
using namespace robust;

namespace {

// The regions the child colours: a point of each larger region whose middle
// lies in the left half of the page, found on a coarse grid, at most eight.
std::vector<Point> LeftHalfRegions(const std::vector<uint8_t>& mask) {
    std::vector<Point> points;
    std::set<size_t> seen;
    for (int y = 4; y < PAGE_HEIGHT && points.size() < 8; y += 12) {
        for (int x = 4; x < PAGE_WIDTH && points.size() < 8; x += 12) {
            if (mask[CanvasIndex(x, y)] || seen.count(CanvasIndex(x, y))) continue;
            const std::vector<std::pair<int, int>> region = RegionOf(mask, x, y);
            long sumX = 0;
            for (const auto& [rx, ry] : region) {
                seen.insert(CanvasIndex(rx, ry));
                sumX += rx;
            }
            if (region.size() < 400 || sumX / static_cast<long>(region.size()) >= PAGE_WIDTH / 2) continue;
            points.push_back({x, y});
        }
    }
    return points;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const std::string output = fs::absolute(argv[1]).string();
    // The picture is silent: no audio is opened for it.
    Settings.bMusic = 0;
    Settings.bSounds = 0;
    Scenario s;
    s.CopyData();
    const std::vector<Point> regions = LeftHalfRegions(LineMask(ReadBytes(s.PathOf("kite.tpg"))));
    Surface frame;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    for (size_t i = 0; i < regions.size(); ++i) {
        const Point p = regions[i];
        s.Step([&, i] { s.Display().Click(Centre(aColorButtons[(3 * i + 2) % 28])); });
        s.Step([&, p] { s.Display().Click({CANVAS_LEFT + p.x, CANVAS_TOP + p.y}); });
    }
    s.Step([&] {
        frame = s.Display().Frame();
        s.Display().Type('q');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    if (s.Run() != 0 || regions.empty()) {
        std::fprintf(stderr, "%s: the headless run did not colour the page\n", argv[0]);
        return 1;
    }
    fs::remove(output);
    if (WritePngFile(output, frame) != PngWritten::Written) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], output.c_str());
        return 1;
    }
    return 0;
}
