// A test program for the skip rule of test_main.cpp: one suite whose set-up
// fails, one case that skips, one that passes.

#include <gtest/gtest.h>

namespace {

class BrokenSetUp : public testing::Test {
protected:
    static void SetUpTestSuite() { FAIL() << "the suite's set-up failed"; }
};

TEST_F(BrokenSetUp, NeverRuns) {}

TEST(Skipping, Skips) { GTEST_SKIP() << "nothing to do here"; }

TEST(Passing, Passes) { EXPECT_EQ(1 + 1, 2); }

}  // namespace
