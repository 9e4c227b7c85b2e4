// The page's regions on small pictures drawn for the purpose: which pixels
// make one region (joined through their sides, as the fill spreads) and
// which point of each lies deepest inside it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/page_regions.h"

namespace {

struct PICTURE_CASE {
    const char* name;
    // Rows from the top; '#' is line, anything else a colour.
    std::vector<std::string> aRows;
    std::vector<plat::Point> aPoints;  // each region's deepest point, in the order of their first pixels
    std::vector<int> aPixels;
};
void PrintTo(const PICTURE_CASE& c, std::ostream* os) { *os << c.name; }

// The picture in the canvas's layout: rows bottom-up, line pixels 0.
std::vector<uint8_t> Pixels(const std::vector<std::string>& aRows) {
    const size_t nWidth = aRows[0].size(), nHeight = aRows.size();
    std::vector<uint8_t> pixels(nWidth * nHeight);
    for (size_t y = 0; y < nHeight; ++y)
        for (size_t x = 0; x < nWidth; ++x) pixels[(nHeight - 1 - y) * nWidth + x] = aRows[y][x] == '#' ? 0 : 225;
    return pixels;
}

class PageRegions : public testing::TestWithParam<PICTURE_CASE> {};

TEST_P(PageRegions, AreTheAreasTheFillColoursWithTheirDeepestPoints) {
    const PICTURE_CASE& c = GetParam();
    const std::vector<uint8_t> pixels = Pixels(c.aRows);
    const std::vector<PAGE_REGION> aRegions =
        FindPageRegions(pixels.data(), static_cast<int>(c.aRows[0].size()), static_cast<int>(c.aRows.size()));
    ASSERT_EQ(aRegions.size(), c.aPoints.size());
    for (size_t i = 0; i < aRegions.size(); ++i) {
        EXPECT_EQ(aRegions[i].pt, c.aPoints[i])
            << "region " << i << " at " << aRegions[i].pt.x << "," << aRegions[i].pt.y;
        EXPECT_EQ(aRegions[i].nPixels, c.aPixels[i]) << "region " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PageRegions,
    testing::Values(
        // A U is deepest in its broad bend, not in its arms; of the points
        // there as deep, the first from the top-left.
        PICTURE_CASE{"AU",
                     {"#############",
                      "#..#######..#",
                      "#..#######..#",
                      "#...........#",
                      "#...........#",
                      "#...........#",
                      "#...........#",
                      "#...........#",
                      "#############"},
                     {{3, 5}},
                     {63}},
        // Pixels that touch at a corner only are two regions, as for the fill.
        PICTURE_CASE{"CornersAcrossADiagonal",
                     {"..#",
                      ".#.",
                      "#.."},
                     {{0, 0}, {2, 1}},
                     {3, 3}},
        // The page's edge is a region's edge too.
        PICTURE_CASE{"AlongTheEdge",
                     {".......",
                      ".......",
                      ".......",
                      "#######"},
                     {{1, 1}},
                     {21}},
        // A ring and what it holds.
        PICTURE_CASE{"ARingAndItsMiddle",
                     {".........",
                      ".#######.",
                      ".#.....#.",
                      ".#.....#.",
                      ".#.....#.",
                      ".#######.",
                      "........."},
                     {{0, 0}, {3, 3}},
                     {28, 15}},
        PICTURE_CASE{"AllLine", {"###", "###"}, {}, {}}),
    [](const testing::TestParamInfo<PICTURE_CASE>& info) { return std::string(info.param.name); });

}  // namespace
