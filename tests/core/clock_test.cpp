#include "platform/core/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {
double kernelWork()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
} // namespace

TEST(SystemClock, WorkSecondsFollowTheKernelsCountNeverBehindItNorFarAheadAndNeverBack)
{
    const SystemClock clock;
    double last = clock.workSeconds();
    const double start = kernelWork();
    // Readings in quick succession (most of them answered without asking
    // the kernel), for some milliseconds of work.
    while (kernelWork() - start < 0.02) {
        const double before = kernelWork();
        const double work = clock.workSeconds();
        const double after = kernelWork();
        ASSERT_GE(work, before - 1e-6); // the two clocks may differ by a tick
        ASSERT_LE(work, after + SystemClock::kWorkReadingSeconds);
        ASSERT_GE(work, last);
        last = work;
    }
}

TEST(SystemClock, TimeAsleepIsNotWork)
{
    const SystemClock clock;
    const double before = clock.workSeconds();
    const timespec nap{0, 3'000'000}; // 3 ms, longer than a reading stands for
    nanosleep(&nap, nullptr);
    const double after = clock.workSeconds();
    EXPECT_GE(after, before);
    EXPECT_LT(after - before, 0.001);
}
