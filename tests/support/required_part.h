#pragma once
// A case that needs a part the suite always has where scripts/test.sh runs it
// (what scripts/install-deps.sh installs, a server the test starts itself, the
// build's own pages) skips without it in a developer's partial run, and fails
// under scripts/test.sh, which sets TINTOREL_FULL_SUITE, naming what was
// missing. A statement that returns from the test function:
//   if (!server.Start()) TINTOREL_MISSING_PART() << "Xvfb cannot start: " << why;

#include <gtest/gtest.h>

#include <cstdlib>

namespace test_support {

inline bool FullSuite() {
    const char* value = std::getenv("TINTOREL_FULL_SUITE");
    return value && *value;
}

}  // namespace test_support

#define TINTOREL_MISSING_PART()                                                                                 \
    return GTEST_MESSAGE_AT_(__FILE__, __LINE__,                                                                \
                             test_support::FullSuite() ? "Missing, and the full suite needs it" : "Skipped",   \
                             test_support::FullSuite() ? ::testing::TestPartResult::kFatalFailure              \
                                                       : ::testing::TestPartResult::kSkip)
