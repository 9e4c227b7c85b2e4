// A test program for the skip rule of test_main.cpp and for test discovery:
// one suite whose set-up fails, one case that skips, one that misses a part the
// full suite needs, one that passes, and one that needs the variables its
// discovery gave it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "required_part.h"

namespace {

class BrokenSetUp : public testing::Test {
protected:
    static void SetUpTestSuite() { FAIL() << "the suite's set-up failed"; }
};

TEST_F(BrokenSetUp, NeverRuns) {}

TEST(Skipping, Skips) { GTEST_SKIP() << "nothing to do here"; }

TEST(MissingPart, Misses) { TINTOREL_MISSING_PART() << "the probe's own part"; }

TEST(Passing, Passes) { EXPECT_EQ(1 + 1, 2); }

TEST(Environment, HasEveryVariableItWasGiven) {
    for (const char* name : {"LC_ALL", "PROBE_A", "PROBE_B"}) EXPECT_NE(std::getenv(name), nullptr) << name;
    EXPECT_EQ(std::string(std::getenv("PROBE_B") ? std::getenv("PROBE_B") : ""), "2");
}

}  // namespace
