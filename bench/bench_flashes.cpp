// Flashing of random designs, measured on the backing image as a person would
// see it, with and without the flash guard.
//
// A seeded set of random designs is drawn for the first `seconds` of each
// (default 20) onto a 480 by 270 image that stands for a full-HD screen (60
// twips a pixel: the designs have the geometry they have on 1920 by 1080,
// lines are four full-HD pixels wide). The image is sampled 60 times a second
// of the design's clock. Each block of 5 by 5 pixels (20 by 20 on the real
// screen) takes the mean colour in linear light; a transition is a change of
// relative luminance of 0.1 or more against the direction of the last one,
// with the darker side below 0.8, or likewise a change of 20 or more in the
// red measure ((R - G - B) * 320 of a saturated red, R at least 80 % of the
// sum). Fields are a third of the width and height, placed every sixth of the
// width and height (25 of them); a field makes N transitions in a second when
// a quarter of its blocks each made N or more within that second. A flash is
// a pair of transitions: more than 6 in any second (over 3 flashes) fails.
//
// The design's clock: the sleeps of the pace pass in no time (the clock is
// moved on by them), the drawing itself costs the processor time it took on
// this small image (less than on a real screen, so designs run a little
// faster here than in the program and flash more, never less), and the
// measuring and the reading of the clock are not counted. A design's pace is its sleeps plus its drawing,
// so what flashes here flashes on the screen. Designs run at a fast machine's
// pace (speed class 3, a delay of `machinedelay` yields lasting the
// program's default delay of a pass, unless a yield is given).
//
//   bench_flashes [designs] [seconds] [machinedelay] [first] [yield us]
//                                  (defaults 300 20 2500 0, the program's pace)
//   bench_flashes --designs=N,N,... [seconds] [machinedelay] [yield us]
//
// `first` skips that many designs of the series, so that two runs can share
// the set between them; 0 seconds lists the designs' kinds without drawing.
// --designs draws only those designs of the series (numbered from 0), a
// sample for a short run such as CI's.
// At machinedelay 0 the yield is measured here, unless given: one measured on
// a busy machine is long and slows every design; giving the program's own
// figure (bench_pace prints it) keeps the cost of the program's yields.
//
// Prints the two positive controls (a 6 Hz black and white patch and a 3 Hz
// red patch, which it must catch), then one line per design (the worst
// transitions in one second without and with the guard, the passes drawn,
// their ratio, which the processor time of a busy machine makes vary by some
// per cent either way, and the seconds the guard held the drawing back) and
// the distribution. Exits non-zero when a control is missed or a guarded
// design exceeds 3 flashes a second. A machinedelay of 0 draws every design
// with the delay at its fastest, as "+" pressed until it can go no faster
// leaves it: the design starts at a fast machine's delay (2500 yields) and
// after its first pass the delay is taken away, so the design keeps the drawing share it started with.
#include "designs/design_state.h"
#include "designs/generator.h"
#include "designs/renderer.h"
#include "platform/core/clock.h"
#include "platform/core/null_surface.h"
#include "platform/core/random.h"
#include "platform/image_surface.h"
#include "platform/services.h"

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

namespace {

constexpr int kWidth = 480, kHeight = 270;   // image pixels
constexpr double kTwipsPerPixel = 60;        // a 1920 by 1080 screen of 15 twips
constexpr int kBlock = 5;                    // pixels per side of a block
constexpr int kCols = kWidth / kBlock, kRows = kHeight / kBlock;
constexpr int kFieldCols = kCols / 3, kFieldRows = kRows / 3;
constexpr int kQuarterField = kFieldCols * kFieldRows / 4;
constexpr double kFramesPerSecond = 60;
// The safety limit (WCAG 2.3.1): no more than three flashes in any one
// second, a flash being a pair of opposing transitions. This benchmark's own
// number, never the flash guard's.
constexpr int kMostFlashesASecond = 3;
constexpr int kMostTransitionsAllowed = 2 * kMostFlashesASecond;

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double linear(int c)
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int k = 0; k < 256; ++k) {
            const double v = k / 255.0;
            t[k] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table[c];
}

// Reading the processor time costs a system call of a microsecond or more
// here, where the program's clock costs some nanoseconds: each reading takes
// its own cost off the design's time, so that a part of the engine that looks
// at the clock more often is not made to look slow.
double threadSecondsCost()
{
    constexpr int kReadings = 20000;
    const double start = threadSeconds();
    for (int k = 1; k < kReadings; ++k)
        threadSeconds();
    return (threadSeconds() - start) / kReadings;
}

// The design's clock: sleeps and the processor time of drawing.
class DesignClock final : public Clock
{
public:
    explicit DesignClock(double readingCost) : m_mark(threadSeconds()), m_readingCost(readingCost) {}
    double now() const override
    {
        m_base -= m_readingCost;
        m_last = std::max(m_last, m_base + (threadSeconds() - m_mark)); // never backwards
        return m_last;
    }
    double timer() const override { return 36000 + now(); }
    // A sleep moves the clock on from its last reading too: the readings'
    // cost taken off the base could otherwise swallow a sleep of some
    // microseconds, and a wait for a time that never comes would spin.
    void sleep(double seconds)
    {
        m_base += std::max(0.0, seconds);
        m_last += std::max(0.0, seconds);
    }
    // Time spent measuring is not the design's.
    void stop() { m_base += threadSeconds() - m_mark; }
    void resume() { m_mark = threadSeconds(); }

private:
    mutable double m_base = 1000;
    mutable double m_last = 0;
    double m_mark;
    double m_readingCost;
};

// One measure's turning points (see the comment at the top).
struct Swing
{
    double extreme = 0;
    int direction = 0;
    bool take(double v, double step, double darkerBelow)
    {
        if (direction == 0) {
            if (std::fabs(v - extreme) >= step && std::min(v, extreme) < darkerBelow) {
                direction = v > extreme ? 1 : -1;
                extreme = v;
                return true;
            }
            return false;
        }
        if (direction > 0) {
            if (v > extreme)
                extreme = v;
            else if (extreme - v >= step && v < darkerBelow) {
                direction = -1;
                extreme = v;
                return true;
            }
            return false;
        }
        if (v < extreme)
            extreme = v;
        else if (v - extreme >= step && extreme < darkerBelow) {
            direction = 1;
            extreme = v;
            return true;
        }
        return false;
    }
};

// The last transitions of a block: enough for 8 flashes a second.
struct Times
{
    static constexpr int kKept = 16;
    std::array<double, kKept> at{};
    int next = 0, stored = 0;
    void add(double t)
    {
        at[next] = t;
        next = (next + 1) % kKept;
        stored = std::min(stored + 1, kKept);
    }
    int countAfter(double t) const
    {
        if (stored == 0 || at[(next + kKept - 1) % kKept] <= t)
            return 0;
        int n = 0;
        for (int k = 0; k < stored; ++k)
            n += at[k] > t;
        return n;
    }
};

// Follows the image and keeps the worst transitions in one second of any
// quarter field, of luminance and of red.
class FlashMeter
{
public:
    FlashMeter() : m_blocks(kCols * kRows), m_dirty(kCols * kRows, true) {}

    void markDirty(const QRect &r)
    {
        const int c0 = std::max(0, r.left() / kBlock), c1 = std::min(kCols - 1, r.right() / kBlock);
        const int r0 = std::max(0, r.top() / kBlock), r1 = std::min(kRows - 1, r.bottom() / kBlock);
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                m_dirty[row * kCols + col] = true;
    }

    void sample(const QImage &image, double t)
    {
        bool any = false;
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kCols; ++col) {
                const int k = row * kCols + col;
                if (!m_dirty[k])
                    continue;
                m_dirty[k] = false;
                double r = 0, g = 0, b = 0;
                for (int y = row * kBlock; y < (row + 1) * kBlock; ++y) {
                    const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                    for (int x = col * kBlock; x < (col + 1) * kBlock; ++x) {
                        r += linear(qRed(line[x]));
                        g += linear(qGreen(line[x]));
                        b += linear(qBlue(line[x]));
                    }
                }
                const double n = kBlock * kBlock;
                r /= n;
                g /= n;
                b /= n;
                Block &bl = m_blocks[k];
                const double light = 0.2126 * r + 0.7152 * g + 0.0722 * b;
                const double sum = r + g + b;
                const double red = sum > 0 && r >= 0.8 * sum ? std::max(0.0, (r - g - b) * 320) : 0.0;
                if (!m_started) {
                    bl.light.extreme = light;
                    bl.red.extreme = red;
                    continue;
                }
                if (bl.light.take(light, 0.1, 0.8)) {
                    bl.lightTimes.add(t);
                    any = true;
                }
                if (bl.red.take(red, 20, 2.0)) {
                    bl.redTimes.add(t);
                    any = true;
                }
            }
        m_started = true;
        m_pending = m_pending || any;
        // Judged 20 times a second: a second's count moves little in 50 ms.
        if (m_pending && ++m_frames % 3 == 0) {
            m_pending = false;
            judge(t);
        }
    }
    void finish(double t)
    {
        if (m_pending)
            judge(t);
    }

    int worstLight = 0, worstRed = 0;

private:
    struct Block
    {
        Swing light, red;
        Times lightTimes, redTimes;
    };
    void judge(double t)
    {
        std::vector<int> light(m_blocks.size()), red(m_blocks.size());
        for (std::size_t k = 0; k < m_blocks.size(); ++k) {
            light[k] = m_blocks[k].lightTimes.countAfter(t - 1);
            red[k] = m_blocks[k].redTimes.countAfter(t - 1);
        }
        worstLight = std::max(worstLight, worstOfFields(light));
        worstRed = std::max(worstRed, worstOfFields(red));
    }
    // The most transitions that a quarter of some field each made.
    static int worstOfFields(const std::vector<int> &count)
    {
        int worst = 0;
        for (int fy = 0; fy + kFieldRows <= kRows; fy += kFieldRows / 2)
            for (int fx = 0; fx + kFieldCols <= kCols; fx += kFieldCols / 2) {
                std::array<int, Times::kKept + 1> histogram{};
                for (int row = fy; row < fy + kFieldRows; ++row)
                    for (int col = fx; col < fx + kFieldCols; ++col)
                        ++histogram[count[row * kCols + col]];
                int atLeast = 0;
                for (int n = Times::kKept; n > worst; --n) {
                    atLeast += histogram[n];
                    if (atLeast >= kQuarterField) {
                        worst = n;
                        break;
                    }
                }
            }
        return worst;
    }

    std::vector<Block> m_blocks;
    std::vector<bool> m_dirty;
    bool m_started = false;
    bool m_pending = false;
    long m_frames = 0;
};

struct Result
{
    int light = 0, red = 0;
    double passes = 0;
    double held = 0; // seconds the guard held the drawing back
};

// Draws one design for `seconds` of its clock and measures it.
Result measureDesign(const DesignState &design, double seconds, double yieldSeconds, bool guard, bool plus)
{
    static const double readingCost = threadSecondsCost();
    ImageSurface surface(QSize(kWidth, kHeight), kTwipsPerPixel);
    FlashMeter meter;
    surface.onDirty = [&meter](const QRect &r) { meter.markDirty(r); };
    surface.backColor = Rgb{255, 255, 255}; // the window before the design
    surface.cls();
    DesignState state = design;
    Random random(7);
    DesignClock clock(readingCost);
    Renderer renderer(state, surface, random, clock, RendererHost{});
    double nextFrame = clock.now();
    const double end = clock.now() + seconds;
    auto sampleIfDue = [&] {
        const double t = clock.now();
        if (t >= end)
            renderer.endDesign();
        if (t < nextFrame)
            return;
        clock.stop();
        meter.sample(surface.image(), t);
        nextFrame = (std::floor(t * kFramesPerSecond) + 1) / kFramesPerSecond;
        clock.resume();
    };
    Pacer *pacer = &renderer.context().pacer;
    pacer->setYieldSeconds(yieldSeconds);
    // The delay the random choice gave the design: a fast machine's.
    pacer->setDelaytime(state.machinedelay);
    renderer.options().randomizeFromClock = false;
    renderer.options().flashGuard = guard;
    // Back at every yield, each of which costs yieldSeconds of the clock.
    renderer.setTurnSeconds(0);
    renderer.start(DesignRequest::loaded());
    for (double wait; (wait = renderer.resume()) >= 0;) {
        if (wait > 0 && std::isfinite(wait)) {
            // Every frame of the sleep shows the same image: sample it once.
            sampleIfDue();
            clock.sleep(wait);
            sampleIfDue();
            continue;
        }
        clock.sleep(yieldSeconds);
        sampleIfDue();
        if (plus && pacer->passesPaced() >= 1 && pacer->delaytime() != Variant(0.0)) {
            // "+" pressed until the delay is gone.
            pacer->setDelaytime(Variant::integer(0));
        }
    }
    meter.finish(clock.now());
    return Result{meter.worstLight, meter.worstRed, pacer->passesPaced(), pacer->secondsHeldBack()};
}

// A square patch of half a field's side that alternates two colours `hz`
// times a second (2 * hz transitions); returns the meter's worst counts.
Result measurePatch(Rgb a, Rgb b, double hz)
{
    ImageSurface surface(QSize(kWidth, kHeight), kTwipsPerPixel);
    FlashMeter meter;
    surface.onDirty = [&meter](const QRect &r) { meter.markDirty(r); };
    surface.backColor = Rgb{128, 128, 128};
    surface.cls();
    const double w = surface.scaleWidth() / 6, h = surface.scaleHeight() / 6;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        const double t = frame / kFramesPerSecond;
        surface.foreColor = int(std::floor(t * 2 * hz)) % 2 ? a : b;
        surface.box(w, h, 2 * w, 2 * h, true);
        meter.sample(surface.image(), t);
    }
    meter.finish(3.0);
    return Result{meter.worstLight, meter.worstRed, 0, 0};
}

// One real yield of the event loop, as the program measures it.
double measureYield()
{
    constexpr int kYields = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < kYields; ++k)
        QCoreApplication::processEvents();
    const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kYields;
    return std::clamp(each, 2e-6, 2e-3);
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    // The sample, or else the arguments of a stretch of the series.
    std::vector<int> sample;
    std::vector<const char *> args(argv, argv + argc);
    if (argc > 1 && std::strncmp(argv[1], "--designs=", 10) == 0) {
        for (const char *at = argv[1] + 10; *at;) {
            char *end = nullptr;
            const long n = std::strtol(at, &end, 10);
            if (end == at || n < 0 || n > 100000) {
                std::fprintf(stderr, "bench_flashes: --designs takes design numbers, as --designs=3,17,40\n");
                return 2;
            }
            sample.push_back(int(n));
            at = *end == ',' ? end + 1 : end;
        }
        // As a stretch of the series without its count and first.
        args[1] = "0";
        if (args.size() > 4)
            args.insert(args.begin() + 4, "0");
    }
    const auto arg = [&args](std::size_t k) { return k < args.size() ? args[k] : nullptr; };
    const int count = !sample.empty() ? int(sample.size()) : arg(1) ? std::atoi(arg(1)) : 300;
    const double seconds = arg(2) ? std::atof(arg(2)) : 20;
    const double machinedelay = arg(3) ? std::atof(arg(3)) : 2500;
    const bool plus = machinedelay == 0;
    const int first = arg(4) ? std::max(0, std::atoi(arg(4))) : 0;
    // The program's pace: `machinedelay` yields last the default delay.
    const double yieldSeconds = arg(5) ? std::atof(arg(5)) * 1e-6
                                : machinedelay > 0 ? Pacer::kDefaultDelaySeconds / machinedelay
                                                   : measureYield();
    int status = 0;

    const Result bw = measurePatch(Rgb{0, 0, 0}, Rgb{255, 255, 255}, 6);
    const Result red = measurePatch(Rgb{255, 0, 0}, Rgb{127, 127, 127}, 3);
    std::printf("control 6 Hz black and white: %d transitions a second (%.1f flashes) %s\n", bw.light,
                bw.light / 2.0, bw.light >= 12 ? "caught" : "MISSED");
    std::printf("control 3 Hz red and grey:    %d red transitions a second (%.1f red flashes) %s\n", red.red,
                red.red / 2.0, red.red >= 6 ? "caught" : "MISSED");
    if (bw.light < 12 || red.red < 6)
        status = 1;

    // The set: a seeded series of random designs at a fast machine's pace.
    std::vector<DesignState> set;
    {
        NullSurface surface(kWidth * kTwipsPerPixel, kHeight * kTwipsPerPixel);
        Random random(20261214);
        ManualClock clock;
        RendererHost host;
        DesignState state;
        state.machinespeed = Variant::integer(3);
        state.machinedelay = Variant::dbl(plus ? 2500 : machinedelay);
        DesignContext ctx(state, surface, random, clock, host);
        ctx.options.randomizeFromClock = false;
        const int last = sample.empty() ? first + count - 1 : *std::max_element(sample.begin(), sample.end());
        std::vector<DesignState> series;
        for (int k = 0; k <= last; ++k) {
            chooseRandomDesign(ctx);
            series.push_back(state);
        }
        if (sample.empty()) {
            for (int k = first; k <= last; ++k)
                sample.push_back(k);
        }
        for (int k : sample)
            set.push_back(series[std::size_t(k)]);
    }
    std::printf("%d designs, %.0f s each, machinedelay %.0f, one yield %.2f us\n", count, seconds, machinedelay,
                yieldSeconds * 1e6);
    std::printf("%5s %6s %5s %5s %5s %6s %5s %7s %6s %6s %9s %7s %8s %6s\n", "no.", "family", "style", "tile",
                "mirr", "lines", "off:L", "off:red", "on:L", "on:red", "off:pass", "on:pass", "pace", "held");
    std::map<int, int> before, after, beforeRed, afterRed;
    int overLimit = 0;
    int slowed = 0, worstIndex = -1, worstBefore = -1, worstIndexAfter = -1, worstAfter = -1;
    double mostHeld = 0;
    int mostHeldIndex = -1;
    std::map<int, int> heldShares; // designs by the per cent of their time held back
    for (int k = 0; k < count; ++k) {
        const DesignState &d = set[k];
        const char *family = d.spirfunchoice >= Variant(6.0) ? "spiral" : d.designtype == Variant(0.0) ? "curve" : "scatt";
        if (!(seconds > 0)) {
            // Only the kinds, to find a kind of design in a long series.
            std::printf("%5d %6s %5.0f %5.0f %5.0f %6.0f\n", sample[std::size_t(k)], family, d.colorstyle.toDouble(),
                        d.tilestyle.toDouble(), d.mirror.toDouble(), d.usinglines.toDouble());
            continue;
        }
        const Result off = measureDesign(d, seconds, yieldSeconds, false, plus);
        const Result on = measureDesign(d, seconds, yieldSeconds, true, plus);
        const double pace = off.passes > 0 ? on.passes / off.passes : 1;
        std::printf("%5d %6s %5.0f %5.0f %5.0f %6.0f %5d %7d %6d %6d %9.0f %7.0f %8.3f %6.2f\n", sample[std::size_t(k)], family,
                    d.colorstyle.toDouble(), d.tilestyle.toDouble(), d.mirror.toDouble(), d.usinglines.toDouble(),
                    off.light, off.red, on.light, on.red, off.passes, on.passes, pace, on.held);
        std::fflush(stdout);
        ++before[off.light];
        ++after[on.light];
        ++beforeRed[off.red];
        ++afterRed[on.red];
        if (std::max(off.light, off.red) > worstBefore) {
            worstBefore = std::max(off.light, off.red);
            worstIndex = sample[std::size_t(k)];
        }
        if (std::max(on.light, on.red) > worstAfter) {
            worstAfter = std::max(on.light, on.red);
            worstIndexAfter = sample[std::size_t(k)];
        }
        if (on.held > 0) {
            ++slowed;
            const double share = on.held / seconds;
            ++heldShares[share < 0.01 ? 0 : share < 0.1 ? 1 : share < 0.5 ? 10 : 50];
            if (share > mostHeld) {
                mostHeld = share;
                mostHeldIndex = sample[std::size_t(k)];
            }
        }
        if (on.light > kMostTransitionsAllowed || on.red > kMostTransitionsAllowed) {
            ++overLimit;
            status = 1;
        }
    }
    auto show = [](const char *what, const std::map<int, int> &m) {
        std::printf("%s:", what);
        for (const auto &[n, designs] : m)
            std::printf("  %d: %d", n, designs);
        std::printf("\n");
    };
    std::printf("distribution (worst transitions in one second of a quarter field: designs)\n");
    show("  without the guard, luminance", before);
    show("  without the guard, red      ", beforeRed);
    show("  with the guard, luminance   ", after);
    show("  with the guard, red         ", afterRed);
    if (worstIndex >= 0) {
        std::printf("worst design without the guard: no. %d, %d transitions (%.1f flashes) a second\n", worstIndex,
                    worstBefore, worstBefore / 2.0);
        std::printf("worst design with the guard: no. %d, %d transitions (%.1f flashes) a second\n", worstIndexAfter,
                    worstAfter, worstAfter / 2.0);
    }
    std::printf("designs the guard held back: %d of %d", slowed, count);
    if (slowed > 0) {
        std::printf(" (by share of their time held:");
        const char *names[] = {"under 1 %", "1-10 %", "10-50 %", "50 % or more"};
        const int keys[] = {0, 1, 10, 50};
        for (int k = 0; k < 4; ++k)
            std::printf(" %s: %d", names[k], heldShares.count(keys[k]) ? heldShares[keys[k]] : 0);
        std::printf("), the most no. %d, %.0f %% of its time", mostHeldIndex, 100 * mostHeld);
    }
    std::printf("\n");
    std::printf("%s: controls %s, %d of %d designs over %d flashes a second with the guard\n",
                status == 0 ? "passed" : "FAILED", bw.light >= 12 && red.red >= 6 ? "caught" : "MISSED", overLimit,
                count, kMostFlashesASecond);
    return status;
}
