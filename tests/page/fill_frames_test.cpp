// Every picture the fills and the wipes show, in the whole program on the
// headless display, against a table recorded from the program before the way
// frames reach the screen was changed: the same pictures, in the same order.
//
// Three pages of the test's own: a blank one (whole-page fills from the
// centre and from a corner, and a wipe), one of nested diamonds and one of
// grid cells and rings. For each fill or wipe the table holds a hash of the
// picture area at every present that changed it, and a hash of the whole
// screen once the program waits again. When the pictures change on purpose,
//   TINTOREL_UPDATE_GOLDEN=1 ctest --test-dir build -R FillFrames
// rewrites tests/page/golden/fill_frames.txt.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/app_globals.h"
#include "page/canvas.h"
#include "page/color_table.h"
#include "page_test_support.h"
#include "scenario.h"
#include "screen/buttons.h"

using namespace plat;
using page_test::kPictureArea;
using page_test::PictureHash;

namespace {

const std::string kTablePath = std::string(TINTOREL_SOURCE_DIR) + "/tests/page/golden/fill_frames.txt";
std::string Hex(uint64_t h) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Nested diamonds 37 pixels apart around the centre, cut by one column.
bool Diamonds(int x, int y) { return (std::abs(x - 330) + std::abs(y - 230)) % 37 != 0 && x != 500; }

// Grid cells of different sizes with two rings laid over them.
bool CellsAndRings(int x, int y) {
    if (x % 97 == 0 || y % 61 == 0) return false;
    for (auto [cx, cy, r] : {std::tuple{400, 200, 120}, std::tuple{150, 330, 90}}) {
        int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d >= r * r && d < (r + 2) * (r + 2)) return false;
    }
    return true;
}

// One thing the test does. Those with a name are fills or wipes whose
// pictures go into the table.
struct ACTION {
    std::string szName;
    std::function<void(Scenario&)> act;
};

ACTION FillAt(const std::string& szName, Point p) {
    return {szName, [szName, p](Scenario& s) {
                uint8_t index = lpDib[PixelOffset(p.x, p.y)];
                EXPECT_TRUE(index != 0 && index != iCurColor) << szName << ": nothing to fill at " << p.x << "," << p.y;
                s.Display().Click({kPictureArea.left + p.x, kPictureArea.top + p.y});
            }};
}
ACTION Clear(const std::string& szName) {
    return {szName, [](Scenario& s) { s.Display().Click(Centre(aCommandButtons[2])); }};
}
ACTION Press(const BUTTON_DEF& b) {
    return {"", [&b](Scenario& s) { s.Display().Click(Centre(b)); }};
}
ACTION Key(uint32_t vk) {
    return {"", [vk](Scenario& s) { s.Display().Press(vk); }};
}

std::vector<ACTION> Actions() {
    return {
        FillAt("blank page from the centre", {330, 230}),
        Press(aColorButtons[5]),
        FillAt("blank page from the top-left corner", {0, 0}),
        Press(aBankButtons[6]),
        FillAt("blank page from the bottom-right corner", {659, 459}),
        Clear("wipe of the blank page"),
        FillAt("blank page after the wipe", {600, 40}),
        Key(VK_NEXT),
        FillAt("diamond at the centre", {331, 230}),
        FillAt("diamond ring left of the centre", {290, 230}),
        Press(aColorButtons[20]),
        FillAt("diamond ring past the column", {560, 100}),
        FillAt("outer diamond ring", {20, 20}),
        Press(aBankButtons[3]),
        FillAt("diamond ring below", {330, 400}),
        Clear("wipe of the diamonds"),
        FillAt("diamonds after the wipe", {100, 200}),
        Key(VK_NEXT),
        FillAt("large cell", {50, 30}),
        FillAt("cell inside the ring", {400, 200}),
        Press(aColorButtons[11]),
        FillAt("cell outside the ring", {280, 150}),
        FillAt("small cell", {620, 440}),
        FillAt("cell at the left edge", {5, 400}),
    };
}

std::vector<std::string> ReadTable() {
    std::vector<std::string> lines;
    std::ifstream in(kTablePath);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

TEST(FillFrames, EveryPictureOfTheFillsAndWipesIsTheRecordedOne) {
    Scenario s;
    s.CopyData();
    page_test::WriteFile(s.PathOf("kite.tpg"), page_test::OneBitPageFile([](int, int) { return true; }));
    page_test::WriteFile(s.PathOf("duck.tpg"), page_test::OneBitPageFile(Diamonds));
    page_test::WriteFile(s.PathOf("egg.tpg"), page_test::OneBitPageFile(CellsAndRings));

    std::vector<std::string> lines;
    std::string szRecording;  // the fill or wipe running, "" between them
    uint64_t nLastPicture = 0;
    int nPictures = 0;
    s.Display().SetPresentObserver([&](const Surface& frame) {
        if (szRecording.empty()) return;
        uint64_t h = PictureHash(frame, kPictureArea);
        if (h == nLastPicture) return;
        nLastPicture = h;
        lines.push_back(szRecording + "|" + std::to_string(++nPictures) + "|" + Hex(h));
    });
    // Ends the recording of the last action, once the program waits again.
    auto EndRecording = [&] {
        if (szRecording.empty()) return;
        lines.push_back(szRecording + "|screen|" + Hex(PictureHash(s.Display().Frame(), {0, 0, 800, 600})));
        szRecording.clear();
    };

    const std::vector<ACTION> actions = Actions();
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    for (const ACTION& a : actions)
        s.Step([&] {
            EndRecording();
            szRecording = a.szName;
            nLastPicture = PictureHash(s.Display().Frame(), kPictureArea);
            nPictures = 0;
            a.act(s);
        });
    s.Step([&] {
        EndRecording();
        s.Display().Type('q');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    ASSERT_EQ(s.Run(), 0);
    ASSERT_EQ(s.Display().StepsLeft(), 0u);

    if (std::getenv("TINTOREL_UPDATE_GOLDEN")) {
        std::ofstream out(kTablePath);
        out << "# Hashes of the pictures the fills and wipes of fill_frames_test.cpp show:\n"
               "# action|picture number|hash of the picture area, and action|screen|hash of the\n"
               "# whole screen after it.\n";
        for (const std::string& line : lines) out << line << "\n";
        GTEST_SKIP() << "the table was rewritten: " << kTablePath;
    }
    const std::vector<std::string> expected = ReadTable();
    ASSERT_FALSE(expected.empty()) << "no table at " << kTablePath;
    size_t i = 0;
    while (i < lines.size() && i < expected.size() && lines[i] == expected[i]) ++i;
    EXPECT_EQ(i, std::max(lines.size(), expected.size()))
        << "the pictures differ from the recorded ones first at line " << i + 1 << ": seen \""
        << (i < lines.size() ? lines[i] : "(none)") << "\", recorded \""
        << (i < expected.size() ? expected[i] : "(none)") << "\"";
}

}  // namespace
