/*
 * Reads the steady clock, the local time of day and the calling thread's processor time, each as
 * seconds in a double.
 */
#include "platform/core/clock.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <ctime>

double SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::timer() const
{
    using namespace std::chrono;
    const auto t = system_clock::now();
    const std::time_t tt = system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    const double frac = duration<double>(t.time_since_epoch()).count() - double(tt);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + frac;
}

double SystemClock::workSeconds() const
{
    // Each thread's own: the times of one thread say nothing of another's.
    thread_local double askedAt = -std::numeric_limits<double>::infinity();
    thread_local double answer = 0, given = 0;
    const double wall = now();
    // The initial minus infinity makes the first difference infinite, so a thread's first call
    // asks the kernel.
    if (wall >= askedAt && wall - askedAt < kWorkReadingSeconds) {
        // The maximum keeps the result from going back: 2.0 from the kernel, asked again 150 µs
        // later, gives 2.00015; should the kernel then say 2.0001, 2.00015 is given again.
        given = std::max(given, answer + (wall - askedAt));
        return given;
    }
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0)
        return wall;
    askedAt = wall;
    answer = double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    given = std::max(given, answer);
    return given;
}
