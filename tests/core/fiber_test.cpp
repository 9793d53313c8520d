/*
 * Pins down how control passes between a fiber and its caller. resume() runs the body up to its
 * next suspend() and returns true, or false once the body has returned. Dropping a suspended fiber
 * unwinds its stack, and an exception in the body comes out of resume().
 */
#include "platform/core/fiber.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(Fiber, RunsItsBodyInStepsBetweenTheCallersResumes)
{
    std::string trace;
    Fiber fiber([&] {
        for (char c : {'a', 'b', 'c'}) {
            trace += c;
            Fiber::suspend();
        }
    });
    EXPECT_EQ(trace, "");
    EXPECT_TRUE(fiber.resume());
    EXPECT_EQ(trace, "a");
    trace += '-';
    EXPECT_TRUE(fiber.resume());
    EXPECT_TRUE(fiber.resume());
    EXPECT_EQ(trace, "a-bc");
    EXPECT_FALSE(fiber.resume()); // the body returns
    EXPECT_TRUE(fiber.finished());
    EXPECT_FALSE(fiber.resume());
    EXPECT_EQ(Fiber::current(), nullptr);
}

TEST(Fiber, DroppedWhileSuspendedUnwindsItsStack)
{
    struct Witness
    {
        int &destroyed;
        ~Witness() { ++destroyed; }
    };
    int destroyed = 0;
    bool reachedEnd = false;
    {
        Fiber fiber([&] {
            Witness w{destroyed};
            // The loop has no exit, so only the unwinding at the end of the fiber's scope can
            // destroy the witness.
            for (;;)
                Fiber::suspend();
            reachedEnd = true;
        });
        fiber.resume();
        fiber.resume();
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(reachedEnd);
    // Never started: nothing to unwind, the body never runs.
    bool ran = false;
    {
        Fiber idle([&] { ran = true; });
    }
    EXPECT_FALSE(ran);
}

TEST(Fiber, AnExceptionOfTheBodyReachesTheCallerOfResume)
{
    Fiber fiber([] {
        Fiber::suspend();
        throw std::runtime_error("failed");
    });
    EXPECT_TRUE(fiber.resume());
    EXPECT_THROW(fiber.resume(), std::runtime_error);
    // An exception ends the body for good, just as a return does.
    EXPECT_TRUE(fiber.finished());
}

TEST(Fiber, SuspendOutsideAFiberReturnsAtOnce)
{
    Fiber::suspend();
    EXPECT_EQ(Fiber::current(), nullptr);
}
