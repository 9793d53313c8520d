#include "design_rig.h"

#include "designs/flash_guard.h"
#include "files/design_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreyAsLightAsRed{127, 127, 127}; // relative luminance 0.212, red's is 0.213

// A renderer whose host sleeps on the manual clock: each wait moves the
// clock by what was asked and each yield by `yieldSeconds`, the work of a
// pass.
struct SleepingRig
{
    explicit SleepingRig(std::uint64_t seed = 1) : rig(seed)
    {
        rig.onWait = [this](double seconds) {
            waits.push_back(seconds);
            rig.clock.advance(seconds);
        };
        rig.onYield = [this] { rig.clock.advance(yieldSeconds); };
        rig.ctx().doingdesign = true;
    }
    DesignRig rig;
    std::vector<double> waits;
    double yieldSeconds = 0;
};

// The safety limit for people with photosensitive epilepsy (WCAG 2.3.1): no
// more than three flashes in any one second, a flash being a pair of opposing
// changes. Written here, not taken from the guard, so that a guard made more
// lenient fails these tests.
constexpr int kMostFlashesASecond = 3;
constexpr int kMostChangesASecond = 2 * kMostFlashesASecond;

// The most of `times` that fall within any one second.
int mostWithinASecond(const std::vector<double> &times)
{
    int most = 0;
    for (std::size_t k = 0; k < times.size(); ++k) {
        int n = 0;
        for (std::size_t j = 0; j <= k; ++j)
            n += times[j] > times[k] - 1.0;
        most = std::max(most, n);
    }
    return most;
}

} // namespace

TEST(FlashGuard, MeasuresRelativeLuminanceAndSaturatedRed)
{
    EXPECT_DOUBLE_EQ(FlashGuard::luminance(kBlack), 0);
    EXPECT_NEAR(FlashGuard::luminance(kWhite), 1, 1e-12);
    EXPECT_NEAR(FlashGuard::luminance(kRed), 0.2126, 1e-12);
    EXPECT_NEAR(FlashGuard::luminance(kGreyAsLightAsRed), 0.212, 1e-3);
    EXPECT_NEAR(FlashGuard::redness(1, 0, 0), 320, 1e-12);
    EXPECT_EQ(FlashGuard::redness(1, 0.3, 0), 0) << "red below 80 % of the sum is not saturated";
    EXPECT_EQ(FlashGuard::redness(0.5, 0.5, 0.5), 0);
}

// A filled shape that changes colour every 0.1 s (five flashes a second when
// nothing holds it back) over a given share of the window.
TEST(FlashGuard, HoldsAShapeThatFlashesFiveTimesASecondToFewerThanThreeFlashesOverAQuarterField)
{
    struct Case
    {
        const char *what;
        Rgb a, b;
        double side; // of the square, as a share of the window's width and height
        bool guard;
        bool held;
    };
    const Case cases[] = {
        {"black and white over a quarter of the window", kBlack, kWhite, 0.5, true, true},
        {"black and white, the guard off", kBlack, kWhite, 0.5, false, false},
        {"red and a grey as light: red flashes alone", kRed, kGreyAsLightAsRed, 0.5, true, true},
        {"black and white over a sixth of a field's side: too small to matter", kBlack, kWhite, 1.0 / 18, true, false},
        {"dark and a little less dark grey: no transition", Rgb{20, 20, 20}, Rgb{40, 40, 40}, 0.5, true, false},
    };
    for (const Case &c : cases) {
        SleepingRig sr;
        DesignRig &rig = sr.rig;
        rig.renderer.options().flashGuard = c.guard;
        rig.ctx().pacer.setYieldSeconds(0.001);
        rig.ctx().pacer.setDelaytime(Variant::dbl(101)); // 0.1 s a pass
        rig.surface.backColor = c.a;
        rig.surface.cls();
        const double start = rig.clock.now();
        std::vector<double> changes;
        Rgb shown = c.a;
        rig.runOnFiber([&] {
            for (int pass = 0; rig.clock.now() - start < 10; ++pass) {
                rig.surface.foreColor = pass % 2 ? c.a : c.b;
                rig.surface.box(1000, 1000, 1000 + c.side * 15000, 1000 + c.side * 11000, true);
                if (rig.surface.foreColor != shown)
                    changes.push_back(rig.clock.now());
                shown = rig.surface.foreColor;
                rig.ctx().pacer.pace();
            }
        });
        if (c.held) {
            // Under three flashes: the guard keeps a margin below the limit.
            EXPECT_LT(mostWithinASecond(changes), kMostChangesASecond) << c.what;
            EXPECT_GE(changes.size(), 30u) << c.what << ": held back, never stopped";
            // Once held, the design is drawn a display frame at a time, each
            // frame seen by the guard before the next is drawn.
            EXPECT_EQ(rig.ctx().pacer.frameSeconds(), kDisplayFrameSeconds) << c.what;
            rig.ctx().pacer.startDesign();
            EXPECT_EQ(rig.ctx().pacer.frameSeconds(), Pacer::kFrameSeconds) << "the next design starts afresh";
        } else {
            EXPECT_EQ(mostWithinASecond(changes), 10) << c.what;
            EXPECT_EQ(rig.ctx().pacer.frameSeconds(), Pacer::kFrameSeconds) << c.what;
        }
    }
}

// Near the limit: a shape that flashes about three and a half times a second
// is held under three flashes in every second, and one that flashes twice a
// second, under the limit, is drawn as it comes. A guard that counts one
// transition too many, or watches less than a whole second, lets the first
// through; one that holds too soon slows the second.
TEST(FlashGuard, HoldsAShapeJustOverTheLimitAndLeavesOneJustUnderIt)
{
    struct Case
    {
        const char *what;
        double flashesASecond; // of the shape as drawn, unheld
        bool held;
    };
    const Case cases[] = {
        {"three and a half flashes a second", 3.5, true},
        {"two flashes a second", 2.0, false},
        {"one and a half flashes a second", 1.5, false},
    };
    // The times at which the shape changed colour over ten seconds.
    const auto changesOf = [](double flashesASecond, bool guard) {
        SleepingRig sr;
        DesignRig &rig = sr.rig;
        rig.renderer.options().flashGuard = guard;
        rig.ctx().pacer.setYieldSeconds(0.001);
        // A colour change a pass: two passes a flash.
        const double passSeconds = 1 / (2 * flashesASecond);
        rig.ctx().pacer.setDelaytime(Variant::dbl(std::floor(passSeconds * 1000) + 1));
        rig.surface.backColor = kBlack;
        rig.surface.cls();
        const double start = rig.clock.now();
        std::vector<double> changes;
        rig.runOnFiber([&] {
            for (int pass = 0; rig.clock.now() - start < 10; ++pass) {
                rig.surface.foreColor = pass % 2 ? kBlack : kWhite;
                rig.surface.box(1000, 1000, 8500, 6500, true);
                changes.push_back(rig.clock.now());
                rig.ctx().pacer.pace();
            }
        });
        return changes;
    };
    for (const Case &c : cases) {
        const std::vector<double> guarded = changesOf(c.flashesASecond, true);
        const std::vector<double> unguarded = changesOf(c.flashesASecond, false);
        ASSERT_GE(mostWithinASecond(unguarded), int(2 * c.flashesASecond)) << c.what << ": the shape as drawn";
        if (c.held) {
            EXPECT_LT(mostWithinASecond(guarded), kMostChangesASecond) << c.what;
            EXPECT_GE(guarded.size(), 40u) << c.what << ": held back, never stopped";
        } else {
            EXPECT_EQ(guarded, unguarded) << c.what << ": drawn as it comes";
        }
    }
}

// What escapes a coarse look: many small shapes scattered over half the
// window's width and height, or a thin curve of short strokes over it, the
// whole lot drawn in one colour and then the other every 0.1 s. Each shape is
// far smaller than a field, but together they change the picture there as
// much as one filled shape would. So do fewer small shapes drawn with a pen
// several cells wide: each covers the cells around it too.
TEST(FlashGuard, HoldsSmallShapesAndThinStrokesThatFlashTogetherToFewerThanThreeFlashes)
{
    enum class Pattern { Dots, SmallBoxes, ThinCurve, Triangles };
    struct Case
    {
        const char *what;
        Pattern pattern;
        Rgb back, a, b; // the first pass draws b over the background
        int shapes;     // per pass
        int pen;        // pixels, of the shapes
        bool held;
    };
    const Case cases[] = {
        {"dots of 4 pixels, black and white", Pattern::Dots, kBlack, kBlack, kWhite, 6000, 1, true},
        {"filled boxes of three pixels, black and white", Pattern::SmallBoxes, kBlack, kBlack, kWhite, 12000, 1, true},
        {"a thin curve of short strokes, red and a grey as light", Pattern::ThinCurve, kBlack, kGreyAsLightAsRed,
         kRed, 0, 1, true},
        {"a few dots: the picture hardly changes", Pattern::Dots, kBlack, kBlack, kWhite, 100, 1, false},
        {"dots drawn with a pen of 40 pixels, black and white", Pattern::Dots, kBlack, kBlack, kWhite, 400, 40, true},
        {"triangles of a pen of 40 pixels, black and white", Pattern::Triangles, kBlack, kBlack, kWhite, 300, 40,
         true},
        {"a few triangles of a pen of 40 pixels: the picture hardly changes", Pattern::Triangles, kBlack, kBlack,
         kWhite, 10, 40, false},
    };
    const double left = 1000, top = 1000, width = 7500, height = 5500; // half the window's width and height
    for (const Case &c : cases) {
        SleepingRig sr;
        DesignRig &rig = sr.rig;
        rig.ctx().pacer.setYieldSeconds(0.001);
        rig.ctx().pacer.setDelaytime(Variant::dbl(101)); // 0.1 s a pass
        rig.surface.backColor = c.back;
        rig.surface.cls();
        rig.surface.fillStyle = 0;
        std::minstd_rand place(11);
        const auto along = [&place](double from, double size) {
            return from + size * double(place() - place.min()) / double(place.max() - place.min());
        };
        const double start = rig.clock.now();
        std::vector<double> changes;
        rig.runOnFiber([&] {
            for (int pass = 0; rig.clock.now() - start < 3; ++pass) {
                const Rgb colour = pass % 2 ? c.a : c.b;
                rig.surface.foreColor = colour;
                rig.surface.fillColor = colour;
                changes.push_back(rig.clock.now());
                if (c.pattern == Pattern::ThinCurve) {
                    // Rows 13 pixels apart, each a wavy run of strokes of 7
                    // pixels, two pixels wide.
                    rig.surface.drawWidth = 2;
                    for (double y = top; y < top + height; y += 200) {
                        rig.surface.currentX = left;
                        rig.surface.currentY = y;
                        for (double x = left + 100; x <= left + width; x += 100)
                            rig.surface.lineTo(x, y + 40 * std::sin(x / 300));
                    }
                }
                rig.surface.drawWidth = c.pen;
                for (int k = 0; k < c.shapes; ++k) {
                    const double x = along(left, width), y = along(top, height);
                    if (c.pattern == Pattern::Dots) {
                        rig.surface.circle(x, y, 30);
                    } else if (c.pattern == Pattern::Triangles) {
                        // Sides of 10 pixels or less.
                        rig.surface.line(x, y, x + 150, y + 40);
                        rig.surface.lineTo(x + 60, y + 150);
                        rig.surface.lineTo(x, y);
                    } else {
                        rig.surface.box(x, y, x + 30, y + 30, true);
                    }
                }
                rig.ctx().pacer.pace();
            }
        });
        if (c.held) {
            EXPECT_LT(mostWithinASecond(changes), kMostChangesASecond) << c.what;
            EXPECT_GE(changes.size(), 9u) << c.what << ": held back, never stopped";
        } else {
            EXPECT_EQ(mostWithinASecond(changes), 10) << c.what;
        }
    }
}

// The window shows what a pass leaves: a shape covered again in another
// colour within the same pass was never on the screen.
TEST(FlashGuard, ColoursCoveredAgainWithinOnePassAreNotCounted)
{
    auto run = [](bool guard) {
        SleepingRig sr;
        DesignRig &rig = sr.rig;
        rig.renderer.options().flashGuard = guard;
        rig.ctx().pacer.setYieldSeconds(0.001);
        rig.ctx().pacer.setDelaytime(Variant::dbl(51)); // 0.05 s a pass
        rig.surface.backColor = kWhite;
        rig.surface.cls();
        const double start = rig.clock.now();
        rig.runOnFiber([&] {
            for (int pass = 0; pass < 40; ++pass) {
                rig.surface.foreColor = kBlack;
                rig.surface.box(1000, 1000, 8500, 6500, true);
                rig.surface.foreColor = kWhite;
                rig.surface.box(1000, 1000, 8500, 6500, true);
                rig.ctx().pacer.pace();
            }
        });
        return std::make_pair(rig.clock.now() - start, rig.renderer.flashGuard().luminanceTransitions());
    };
    const auto [seconds, transitions] = run(true);
    EXPECT_EQ(transitions, 0);
    EXPECT_EQ(seconds, run(false).first) << "not held back";
}

// Random designs of every family, drawn with and without the guard: when a
// design does not flash, the guard never waits and changes nothing.
TEST(FlashGuard, ADesignThatDoesNotFlashIsDrawnAtExactlyItsOldPace)
{
    // Seeds whose designs change colour enough to make transitions but never
    // flash, and draw quickly.
    for (std::uint64_t seed : {1, 3, 4, 7}) {
        struct Run
        {
            std::vector<double> waits;
            double seconds;
            std::size_t primitives;
            double yields;
            long transitions;
        };
        auto run = [seed](bool guard) {
            SleepingRig sr(seed);
            DesignRig &rig = sr.rig;
            sr.yieldSeconds = 0.0002;
            rig.state.machinespeed = Variant::integer(3);
            rig.state.machinedelay = Variant::dbl(100);
            rig.ctx().pacer.setYieldSeconds(0.0001);
            rig.loadRandomDesign();
            rig.renderer.options().flashGuard = guard;
            rig.renderer.options().maxSteps = 1000;
            const double start = rig.clock.now();
            rig.draw();
            return Run{sr.waits, rig.clock.now() - start, rig.surface.total, rig.yields(),
                       rig.renderer.flashGuard().luminanceTransitions()};
        };
        const Run with = run(true);
        const Run without = run(false);
        EXPECT_GT(with.seconds, 1) << "seed " << seed;
        EXPECT_GT(with.transitions, 0) << "seed " << seed << ": the guard followed the drawing";
        EXPECT_EQ(with.waits, without.waits) << "seed " << seed;
        EXPECT_EQ(with.seconds, without.seconds) << "seed " << seed;
        EXPECT_EQ(with.primitives, without.primitives) << "seed " << seed;
        EXPECT_EQ(with.yields, without.yields) << "seed " << seed;
    }
}

// Design changes in quick succession (Space in auto-cycle, B stepping back):
// a clear that would undo the previous one within the second waits for it.
TEST(FlashGuard, TwoQuickDesignChangesDoNotMakeAFlash)
{
    struct Case
    {
        const char *what;
        std::vector<Rgb> backgrounds;
        double gap; // seconds between the requests
        std::vector<double> clearedAt; // seconds after the first clear
    };
    const Case cases[] = {
        {"black, white, black", {kBlack, kWhite, kBlack}, 0.3, {0, 1, 2}},
        {"black, white, black a second and a half apart", {kBlack, kWhite, kBlack}, 1.5, {0, 1.5, 3}},
        {"black, then two dark greys: no transition", {kBlack, Rgb{30, 30, 30}, Rgb{10, 10, 10}}, 0.3, {0, 0.3, 0.6}},
        {"red, grey as light, red", {kRed, kGreyAsLightAsRed, kRed}, 0.3, {0, 1, 2}},
    };
    for (const Case &c : cases) {
        SleepingRig sr;
        DesignRig &rig = sr.rig;
        // The window is white before the first design.
        rig.surface.backColor = kWhite;
        rig.surface.cls();
        std::vector<double> clears;
        rig.onYield = [&] {
            if (rig.surface.count(RecordingSurface::Kind::Clear) > clears.size() + 1)
                clears.push_back(rig.clock.now());
        };
        rig.renderer.options().maxSteps = 1;
        for (std::size_t k = 0; k < c.backgrounds.size(); ++k) {
            if (k > 0)
                rig.clock.advance(c.gap);
            rig.loadRandomDesign();
            rig.state.steps = Variant::dbl(0); // nothing but the clear
            rig.state.backred = Variant::dbl(c.backgrounds[k].r);
            rig.state.backgreen = Variant::dbl(c.backgrounds[k].g);
            rig.state.backblue = Variant::dbl(c.backgrounds[k].b);
            rig.draw();
        }
        ASSERT_EQ(clears.size(), c.clearedAt.size()) << c.what;
        for (std::size_t k = 0; k < clears.size(); ++k)
            EXPECT_NEAR(clears[k] - clears[0], c.clearedAt[k], 1e-9) << c.what << ", clear " << k;
    }
}

// The start-up speed test counts the steps of half a second of the
// processor's time, with the design drawn flat out; the time the guard holds
// it back is not the processor's, and would cut the test short on the clock
// on the wall. A window that shows none of the test's drawing needs no holds
// and gets the count of a drawing without the guard; one that shows it is
// still held back.
TEST(FlashGuard, TheSpeedTestIsHeldBackOnlyWhenItsDrawingIsShown)
{
    struct Run
    {
        double steps;
        double heldBack;
        long transitions;
    };
    const auto run = [](bool guard, bool shown) {
        SleepingRig sr;
        DesignRig &rig = sr.rig;
        sr.yieldSeconds = 0.000002;
        // A wait is the clock on the wall only: the processor rests.
        rig.onWait = [&rig](double seconds) {
            rig.clock.setWorkShare(0);
            rig.clock.advance(seconds);
            rig.clock.setWorkShare(1);
        };
        rig.renderer.host().drawingReachesScreen = [shown] { return shown; };
        rig.renderer.options().flashGuard = guard;
        clearForLoad(rig.state);
        EXPECT_TRUE(loadDesign(rig.state, std::string(QUILLMERE_DATA_DIR) + "/wind mill.fgr").ok());
        rig.ctx().request = DesignRequest::speedTest();
        rig.draw();
        return Run{rig.state.IterationCounter, rig.ctx().pacer.secondsHeldBack(),
                   rig.renderer.flashGuard().luminanceTransitions()};
    };
    const Run unguarded = run(false, true);
    const Run unseen = run(true, false);
    const Run seen = run(true, true);
    EXPECT_GT(unseen.transitions, 0) << "the guard followed the drawing";
    EXPECT_EQ(unseen.heldBack, 0);
    EXPECT_EQ(unseen.steps, unguarded.steps);
    EXPECT_GT(seen.heldBack, 0.2) << "a shown drawing that flashes is held back";
    EXPECT_LT(seen.steps, unguarded.steps);
}

// A window that kept its drawing off the screen shows it again cleared to
// the colour it showed all along: nothing the guard saw drawn meanwhile
// reached the screen, and none of it may hold back what comes next. A clear
// the screen does show is judged as ever.
TEST(FlashGuard, ADrawingClearedUnseenHoldsNothingBackOfWhatWasDrawnBefore)
{
    struct Case
    {
        const char *what;
        void (Surface::*clear)();
        bool held;
    };
    const Case cases[] = {
        {"cleared on the screen", &Surface::cls, true},
        {"cleared unseen", &Surface::clsUnseen, false},
    };
    for (const Case &c : cases) {
        SleepingRig sr;
        DesignRig &rig = sr.rig;
        rig.ctx().pacer.setYieldSeconds(0.001);
        rig.ctx().pacer.setDelaytime(Variant::dbl(101)); // 0.1 s a pass
        rig.surface.backColor = kBlack;
        rig.surface.cls();
        // Black and white over a quarter of the window, five times a second.
        const double start = rig.clock.now();
        rig.runOnFiber([&] {
            for (int pass = 0; rig.clock.now() - start < 2; ++pass) {
                rig.surface.foreColor = pass % 2 ? kBlack : kWhite;
                rig.surface.box(1000, 1000, 8500, 6500, true);
                rig.ctx().pacer.pace();
            }
        });
        ASSERT_GT(rig.ctx().pacer.secondsHeldBack(), 0) << c.what << ": the guard held the flashing square";
        rig.surface.foreColor = kWhite;
        rig.surface.box(1000, 1000, 8500, 6500, true);
        const long transitions = rig.renderer.flashGuard().luminanceTransitions();
        // To black: on the screen, a change that white again would reverse.
        rig.surface.backColor = kBlack;
        (rig.surface.*c.clear)();
        FlashGuard &guard = rig.renderer.flashGuard();
        EXPECT_EQ(guard.clearNotBefore(kWhite) > rig.clock.now(), c.held) << c.what;
        EXPECT_GE(guard.luminanceTransitions(), transitions) << c.what << ": the count of what was seen goes on";
        EXPECT_EQ(rig.surface.only(RecordingSurface::Kind::Clear).back().back, kBlack) << c.what;
    }
}
