// The main of every test program. A case counts as skipped only when every
// case that ran was skipped and nothing failed: then this prints the line
// CTest looks for. Test discovery's own rule (any "[  SKIPPED ]" in the
// output) also passed a case whose suite set-up had failed.

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    int nResult = RUN_ALL_TESTS();
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    if (nResult == 0 && unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count())
        std::printf("%s\n", TINTOREL_SKIPPED_LINE);
    return nResult;
}
