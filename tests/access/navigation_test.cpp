// The arrow keys' way from target to target, on points laid out for the
// purpose: the nearest that lies that way, within the cone, straight ahead
// before a little nearer off the line, and round to the far side where
// nothing lies that way.

#include <gtest/gtest.h>

#include <vector>

#include "access/navigation.h"

namespace {

struct WAY_CASE {
    const char* name;
    std::vector<plat::Point> aPoints;
    int iFrom;
    ACCESS_DIRECTION direction;
    int iExpected;
};
void PrintTo(const WAY_CASE& c, std::ostream* os) { *os << c.name; }

class ArrowWay : public testing::TestWithParam<WAY_CASE> {};

TEST_P(ArrowWay, LeadsToTheTargetThatLiesThatWay) {
    const WAY_CASE& c = GetParam();
    EXPECT_EQ(TargetInDirection(c.aPoints, c.iFrom, c.direction), c.iExpected);
}

// A row of three and one below the middle.
const std::vector<plat::Point> kRow{{100, 100}, {300, 100}, {500, 100}, {300, 300}};

INSTANTIATE_TEST_SUITE_P(
    Layouts, ArrowWay,
    testing::Values(WAY_CASE{"RightToTheNext", kRow, 0, GO_RIGHT, 1}, WAY_CASE{"LeftToTheNext", kRow, 2, GO_LEFT, 1},
                    WAY_CASE{"DownToTheOneBelow", kRow, 1, GO_DOWN, 3},
                    WAY_CASE{"DownFromTheSideWithinTheCone", kRow, 2, GO_DOWN, 3},
                    WAY_CASE{"RightFromTheEndWrapsToTheStart", kRow, 2, GO_RIGHT, 0},
                    WAY_CASE{"LeftFromTheStartWrapsToTheEnd", kRow, 0, GO_LEFT, 2},
                    WAY_CASE{"UpFromTheRowWrapsToTheBottom", kRow, 1, GO_UP, 3},
                    // Ahead by 200 beats ahead by 100 and aside by 90.
                    WAY_CASE{"StraightAheadBeforeNearerAside", {{0, 0}, {100, 90}, {200, 0}}, 0, GO_RIGHT, 2},
                    // Aside by more than ahead is not that way at all.
                    WAY_CASE{"OutsideTheConeIsNotThatWay", {{0, 0}, {100, 120}, {400, 0}}, 0, GO_RIGHT, 2},
                    WAY_CASE{"AloneItStays", {{10, 10}}, 0, GO_DOWN, 0}),
    [](const testing::TestParamInfo<WAY_CASE>& info) { return std::string(info.param.name); });

}  // namespace
