// Scanning on its own, on a screen made for the purpose (two groups: one of
// three targets, one of twelve, which comes in rows) and a clock the test
// sets: where the highlight is when, what a press does, and when scanning
// starts again from the groups.

#include <gtest/gtest.h>

#include <vector>

#include "access/scanner.h"

namespace {

ACCESS_SCREEN Screen() {
    ACCESS_SCREEN screen(2);
    for (int i = 0; i < 3; ++i) screen[0].aTargets.push_back({{i * 10, 0, i * 10 + 5, 5}, {i * 10 + 2, 2}, false});
    for (int i = 0; i < 12; ++i) screen[1].aTargets.push_back({{i * 10, 50, i * 10 + 5, 55}, {i * 10 + 2, 52}, false});
    return screen;
}

std::vector<int> On(const SCANNER& scanner) {
    return scanner.Highlighted() ? scanner.Highlighted()->aTargets : std::vector<int>{};
}

const std::vector<int> kFirstGroup{0, 1, 2};

TEST(Scanner, StepsOnTheBeatAndNeverOnATimeFromBeforeItsStart) {
    const SCAN_NODE tree = BuildScanTree(Screen());
    SCANNER scanner;
    scanner.Start(&tree, 10'000);
    EXPECT_FALSE(scanner.Tick(9'990, 500)) << "a time read just before the start";
    EXPECT_EQ(On(scanner), kFirstGroup);
    EXPECT_FALSE(scanner.Tick(10'499, 500));
    EXPECT_TRUE(scanner.Tick(10'520, 500));
    EXPECT_EQ(On(scanner).size(), 12u) << "the second group";
    // The beat holds: the next step at 11'000, not 500 after a late tick.
    EXPECT_TRUE(scanner.Tick(11'000, 500));
    EXPECT_EQ(On(scanner), kFirstGroup);
}

TEST(Scanner, APressGoesInThenActsAndScanningStartsAgain) {
    const SCAN_NODE tree = BuildScanTree(Screen());
    SCANNER scanner;
    scanner.Start(&tree, 0);
    scanner.Tick(500, 500);
    EXPECT_EQ(scanner.Press(600), -1) << "into the group of twelve";
    const std::vector<int> aRow = On(scanner);
    EXPECT_EQ(aRow, (std::vector<int>{3, 4, 5})) << "twelve come in rows";
    EXPECT_FALSE(scanner.Tick(1'000, 500)) << "a whole step from the press";
    EXPECT_TRUE(scanner.Tick(1'100, 500));
    EXPECT_EQ(scanner.Press(1'200), -1) << "into the second row";
    EXPECT_EQ(On(scanner), std::vector<int>{6});
    EXPECT_EQ(scanner.Press(1'300), 6) << "a press on one target acts on it";
    EXPECT_EQ(On(scanner), kFirstGroup) << "and scanning starts again from the groups";
}

TEST(Scanner, TwoRoundsWithoutAPressGoBackToTheGroups) {
    const SCAN_NODE tree = BuildScanTree(Screen());
    SCANNER scanner;
    scanner.Start(&tree, 0);
    EXPECT_EQ(scanner.Press(0), -1) << "into the group of three";
    for (int nStep = 1; nStep < 6; ++nStep) {
        scanner.Tick(nStep * 500, 500);
        EXPECT_EQ(On(scanner), std::vector<int>{nStep % 3}) << "step " << nStep;
    }
    scanner.Tick(3'000, 500);
    EXPECT_EQ(On(scanner), kFirstGroup) << "twice round: the groups again";
}

TEST(Scanner, WithTheStepSwitchStepsOnlyWhenPressed) {
    const SCAN_NODE tree = BuildScanTree(Screen());
    SCANNER scanner;
    scanner.Start(&tree, 0);
    scanner.Step(100);
    EXPECT_EQ(On(scanner).size(), 12u);
    EXPECT_FALSE(scanner.Tick(60'000, 500)) << "no scanning of its own any more";
    EXPECT_EQ(On(scanner).size(), 12u);
}

}  // namespace
