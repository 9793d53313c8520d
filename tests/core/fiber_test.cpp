#include "platform/core/fiber.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/mman.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Calls itself with a kilobyte of stack each time, until `depth` (far more
// than any stack holds).
__attribute__((noinline)) int deeper(int n, int depth)
{
    volatile char pad[1024];
    pad[0] = char(n);
    pad[sizeof pad - 1] = char(n);
    if (n >= depth)
        return pad[0];
    return deeper(n + 1, depth) + pad[0] + pad[sizeof pad - 1];
}
} // namespace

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

TEST(Fiber, ABodyThatRunsOffItsStackDiesAtOnceOnTheGuardPage)
{
    // In a child process: the body recurses without end. Memory is mapped
    // right below the fiber's stack once the stack exists (new mappings go
    // below the last), filled with a pattern. The first frame past the end of
    // the stack must stop the child with SIGSEGV, on the page below the stack
    // that may not be touched, before it writes over that memory: the
    // child's handler of the signal looks at the pattern, says what it saw,
    // and lets the signal end the child.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        static int s_report = pipeEnds[1];
        static unsigned char *s_below = nullptr;
        constexpr std::size_t kBelow = 256 * 1024;
        static char altStack[64 * 1024];
        stack_t alt{};
        alt.ss_sp = altStack;
        alt.ss_size = sizeof altStack;
        ::sigaltstack(&alt, nullptr);
        struct sigaction onSegv{};
        onSegv.sa_flags = SA_ONSTACK | SA_RESETHAND;
        onSegv.sa_handler = [](int) {
            bool intact = true;
            for (std::size_t k = 0; k < kBelow; ++k)
                intact = intact && s_below[k] == 0xA5;
            (void)!::write(s_report, intact ? "intact" : "broken", 6);
            // Returning faults again, now with the default action: SIGSEGV ends the child.
        };
        ::sigaction(SIGSEGV, &onSegv, nullptr);
        Fiber fiber([] {
            Fiber::suspend();
            deeper(0, 1 << 30);
        });
        fiber.resume(); // the stack is mapped now
        void *below = ::mmap(nullptr, kBelow, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (below == MAP_FAILED)
            ::_exit(3);
        s_below = static_cast<unsigned char *>(below);
        std::memset(s_below, 0xA5, kBelow);
        fiber.resume();
        (void)!::write(pipeEnds[1], "went on", 7);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    char said[16] = {};
    const ssize_t got = ::read(pipeEnds[0], said, sizeof said - 1);
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer takes the signal and reports the overflow itself.
    (void)got;
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
#else
    EXPECT_EQ(std::string(said, got > 0 ? std::size_t(got) : 0), "intact") << "the memory below the stack";
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
#endif
}
