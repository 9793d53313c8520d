#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

// The exit status ctest reads for a skipped test (SKIP_RETURN_CODE).
constexpr int kSkippedStatus = 77;

// Whether a skip counts as a failure here: QUILLMERE_CI_NO_SKIPS=1, set by CI,
// which installs everything the tests need (voices, X server, bus, a user to
// give root up to), so a test that skips there did not run where it must.
inline bool skipsAreFailures()
{
    const char *v = std::getenv("QUILLMERE_CI_NO_SKIPS");
    return v && std::strcmp(v, "1") == 0;
}

// Runs the tests InitGoogleTest chose and gives the exit status: 1 when one
// failed, else 77 when one skipped (it said why), else 0. A failure is never
// hidden by a skip in the same run, and where skips are failures a skip is 1.
inline int runTests()
{
    const int failed = RUN_ALL_TESTS();
    if (failed != 0)
        return 1;
    const int skipped = ::testing::UnitTest::GetInstance()->skipped_test_count();
    if (skipped == 0)
        return 0;
    if (skipsAreFailures()) {
        std::fprintf(stderr, "%d test(s) skipped where every test must run (QUILLMERE_CI_NO_SKIPS=1)\n", skipped);
        return 1;
    }
    return kSkippedStatus;
}
