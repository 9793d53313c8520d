// The screen saver's case: random designs one after another for hours with
// nobody at the keys. Thousands of auto-cycled designs run on a surface that
// draws nothing, with a clock that jumps past each design's time, and the
// memory the engine holds must stay where it was after the first designs.
#include "designs/design_state.h"
#include "designs/renderer.h"
#include "platform/core/clock.h"
#include "platform/core/null_surface.h"
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <set>

// Every allocation of this test program passes through here, so a test can
// see how many bytes are live. Each block carries its size in front of it.
namespace {
std::atomic<long long> g_liveBytes{0};
std::atomic<long long> g_liveBlocks{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

void *countedAlloc(std::size_t size)
{
    void *block = std::malloc(size + kHeader);
    if (!block)
        throw std::bad_alloc();
    *static_cast<std::size_t *>(block) = size;
    g_liveBytes += (long long)size;
    ++g_liveBlocks;
    return static_cast<char *>(block) + kHeader;
}

void countedFree(void *p) noexcept
{
    if (!p)
        return;
    void *block = static_cast<char *>(p) - kHeader;
    g_liveBytes -= (long long)*static_cast<std::size_t *>(block);
    --g_liveBlocks;
    std::free(block);
}
} // namespace

void *operator new(std::size_t size) { return countedAlloc(size); }
void *operator new[](std::size_t size) { return countedAlloc(size); }
void operator delete(void *p) noexcept { countedFree(p); }
void operator delete[](void *p) noexcept { countedFree(p); }
void operator delete(void *p, std::size_t) noexcept { countedFree(p); }
void operator delete[](void *p, std::size_t) noexcept { countedFree(p); }

namespace {

struct LongRun
{
    static constexpr int kDesigns = 2000;
    static constexpr int kWarmUp = 100;

    DesignState state;
    NullSurface surface{15000, 11000};
    Random random{20240611};
    ManualClock clock;
    int designs = 0;
    long long warmBytes = 0, warmBlocks = 0;
    long long mostBytes = 0, mostBlocks = 0;
    std::set<int> families, tileStyles, designTypes;

    Renderer *renderer = nullptr;

    void run()
    {
        RendererHost host;
        host.onRecord = [this] { newDesign(); };
        Renderer r(state, surface, random, clock, host);
        renderer = &r;
        r.options().randomizeFromClock = false;
        r.options().skipPacing = true;
        // A machine on which a design's time is up after about 200 steps:
        // the clock follows the step count, read at every yield.
        constexpr double kSecondsPerDesign = 180;
        r.setTurnSeconds(0);
        const double start = clock.now();
        r.start(DesignRequest::random().cycling(kSecondsPerDesign));
        while (r.resume() >= 0)
            clock.set(start + state.IterationCounter * kSecondsPerDesign / 200);
        renderer = nullptr;
    }

    void newDesign()
    {
        families.insert(int(state.spirfunchoice.toDouble()));
        tileStyles.insert(int(state.tilestyle.toDouble()));
        designTypes.insert(int(state.designtype.toDouble()));
        if (++designs == kWarmUp) {
            warmBytes = mostBytes = g_liveBytes;
            warmBlocks = mostBlocks = g_liveBlocks;
        } else if (designs > kWarmUp) {
            mostBytes = std::max(mostBytes, g_liveBytes.load());
            mostBlocks = std::max(mostBlocks, g_liveBlocks.load());
        }
        if (designs == kDesigns) {
            renderer->setAutocycle(false);
            renderer->endDesign();
        }
    }
};

} // namespace

TEST(LongUnattendedRun, ThousandsOfAutoCycledDesignsOfEveryKindKeepMemoryFlat)
{
    const long long bytesBefore = g_liveBytes, blocksBefore = g_liveBlocks;
    long long warmBytes = 0, mostBytes = 0;
    double steps = 0;
    {
        LongRun run;
        run.run();
        EXPECT_EQ(run.designs, LongRun::kDesigns);
        EXPECT_EQ(run.families, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(run.tileStyles, (std::set<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(run.designTypes, (std::set<int>{0, 1}));
        // After the first designs the engine holds what it needs: later
        // designs may not add to it.
        EXPECT_LE(run.mostBytes - run.warmBytes, 4096) << "live bytes after " << LongRun::kWarmUp
                                                      << " designs: " << run.warmBytes;
        EXPECT_LE(run.mostBlocks - run.warmBlocks, 16);
        warmBytes = run.warmBytes - bytesBefore;
        mostBytes = run.mostBytes - bytesBefore;
        steps = run.state.IterationCounter;
    }
    // And once the run is over, all of it is given back.
    EXPECT_EQ(g_liveBytes - bytesBefore, 0);
    EXPECT_EQ(g_liveBlocks - blocksBefore, 0);
    RecordProperty("steps", int(steps));
    RecordProperty("live_bytes_after_warm_up", int(warmBytes));
    RecordProperty("most_live_bytes_later", int(mostBytes));
}
