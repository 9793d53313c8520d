#pragma once
#include "designs/design_state.h"
#include "platform/core/clock.h"
#include "platform/core/surface.h"

#include <functional>
#include <limits>

class Random;
class FlashGuard;

// What the renderer asks of the window that hosts it. Every callback may be
// left empty.
struct RendererHost
{
    // The yield to the event queue (DoEvents). It may run any handler of the
    // host: change the flags of DesignState, the parameters, the delay, or
    // call dographics() again.
    std::function<void()> doEvents;
    // Sleeps until at least one event arrives, then runs what is pending: the
    // wait of a paused design, which must not keep the processor busy. Left
    // empty, the renderer yields instead.
    std::function<void()> waitForEvents;
    // Sleeps until an event arrives or `seconds` have passed, then runs what
    // is pending: the drawing delay's wait. Left empty, the delay is counted
    // out in yields instead (headless hosts skip it altogether).
    std::function<void(double seconds)> waitAtMost;
    // Processor seconds the host's thread has used so far. With it, the work
    // done inside the waits (the window's repaints of what was drawn, the
    // events) counts against the drawing budget as the drawing does, so the
    // budget holds what the design costs in all. Left empty (tests on a fake
    // clock), only the time between the waits counts.
    std::function<double()> workSeconds;
    // The design is about to sleep: the window may repaint what it drew now,
    // in the same wake-up, instead of waking again for it.
    std::function<void()> present;
    // Once per renderer call, and again when a nested call restarts it: hide
    // every control of the main window and select the invisible pointer.
    std::function<void()> onEntry;
    // A new design is to be remembered: P(16)..P(53) already match the named
    // parameters (AssignPArray has run); copy P(0)..P(69) into the next
    // history row. Not called for the speed test or for a recalled design.
    std::function<void()> onRecord;
    // The start-up speed test has finished: back to the default pointer.
    std::function<void()> onTestFinished;
};

// Settings for hosts without a person in front of them (the command-line
// renderer, tests, benchmarks). The defaults are the program's behaviour.
struct RenderOptions
{
    // Above 0: draw at most this many steps of one design, then return,
    // whatever autocycle says. Makes every run finite.
    double maxSteps = 0;
    // Leave out the pacing yields (the delaytimeadjusted loops). The fixed
    // yields still call doEvents, which a headless host makes a no-op.
    bool skipPacing = false;
    // Seed the generator from the clock at every random design, as the
    // program does. Off: the random choice continues the sequence of the
    // Random it was given, so one seed gives one series of designs.
    bool randomizeFromClock = true;
    // Hold back designs that would flash (see FlashGuard). Off only to
    // measure what the designs do without it.
    bool flashGuard = true;
};

// Values that live for one renderer call (locals of dographics, all 0 when a
// call begins), shared by the step body's parts.
struct RendererLocals
{
    double colorshift = 0;    // accumulated colour drift; 0 at every design start
    double blendperiod = 0;   // period of colour scheme 3, in steps of i
    double aspect = 0;        // aspect of circle and shape stamps
    double curvescale = 0;    // 0.3 * P(9): size factor of strokes, limit factor of curve values
    double numofpasses = 0;   // 1, or 2 with the reflected pass
    double offsetx = 0;       // twips: the spiral-circle point's offset from the centre
    double offsety = 0;
    double offsetdx = 0;      // twips per step: the spiral-circle heading
    double offsetdy = 0;
    double reseedcount = 0;   // draws skipped after the next spiral-circle reseed
    double teststarttime = 0; // Clock::now() seconds when the speed test design started
    double testworkstart = 0; // Clock::workSeconds() then
    double curvevalue = 0;    // twips: the curve value of the last curve-design step
    bool drawthisstep = false;
    double red = 0, green = 0, blue = 0; // channel values of the last coloured step
    double newcx = 0, newcy = 0;         // twips: offset of the last turned copy
    double rotindex = 0;                 // index of the last turned copy
};

// One renderer call's view of the world: the shared state, where to draw,
// the random numbers, the clock and the host. The parts of the step body take
// this and nothing else.
struct DesignContext
{
    DesignContext(DesignState &state, Surface &surf, Random &rnd, const Clock &clk, const RendererHost &hst)
        : s(state), surface(surf), random(rnd), clock(clk), host(hst)
    {
    }

    DesignState &s;
    Surface &surface;
    Random &random;
    const Clock &clock;
    const RendererHost &host;
    RenderOptions options;
    RendererLocals locals;
    // A nested dographics() asked the running call to start the next design.
    bool restartRequested = false;
    // Follows what is drawn and says when drawing must wait so that nothing
    // flashes; null for a context without one.
    FlashGuard *flashGuard = nullptr;

    // Driven by the host's event loop (Renderer::start): the drawing runs on
    // a stack of its own, and every yield and wait below suspends it, with
    // wakeAfter the seconds until it wants to go on (infinity: until the host
    // wakes it). The host's loop handles what came meanwhile and resumes it.
    // Not driven, the host's callbacks are called in place.
    bool driven = false;
    double wakeAfter = 0;

    // One yield to the event queue.
    void yield();
    // Sleeps until an event arrives (a yield when the host cannot sleep).
    void waitForEvents();
    void yieldTimes(int n)
    {
        for (int k = 0; k < n; ++k)
            yield();
    }
    // The host can sleep through a delay instead of counting it out in yields.
    bool canSleep() const { return driven || bool(host.waitAtMost); }
    // The pacing of one drawn pass: the delay of delaytimeadjusted yields,
    // then one more yield. The delay stops early once the design is stopped
    // (or paused), so a huge delay cannot hold up a key press.
    //
    // A host that can sleep gets one yield and then a sleep as long as the
    // rest of the delay's yields would take (s.yieldSeconds each), so the
    // pace is that of the yields without keeping the processor busy. Sleeps
    // shorter than the pace frame are saved up: the passes whose delays add
    // up to less than a pace frame (two display frames) are drawn together,
    // the window shows them in one repaint (the host's present), and then a
    // frame's worth is slept (the same passes a second, and about 30 wake-ups
    // and repaints a second instead of one a pass; each costs a timer, a
    // poll, the events that come with it, and the display server's copy of
    // the pixels).
    // Such a host also holds every design to a drawing budget: within one
    // pace frame it draws for at most its share of the frame and sleeps the
    // rest, so a design without a delay ("+", tilings, tiny steps) draws
    // steadily instead of taking a whole core. The speed test is exempt: it
    // measures how fast the computer draws.
    void pace();
    // How long to sleep before the next pass, in seconds (0: draw on): what
    // the delay owes, or more when the drawing budget of this frame is spent.
    // The one place where the pace is decided.
    double sleepBeforeNextPass();
    // A design begins: nothing owed, nothing drawn, a fresh frame.
    void startPace();

    // The pace the design keeps, measured over spans of about
    // kPaceSpanSeconds: the seconds between passes, and the host's processor
    // seconds per pass (0 for a host that cannot tell). The last whole span's,
    // or the span so far before the first one ends; passSeconds NaN before two
    // passes. A span with a pause in it says nothing of the pace and is dropped.
    struct KeptPace
    {
        double passSeconds = std::numeric_limits<double>::quiet_NaN();
        double workPerPass = 0;
    };
    KeptPace keptPace() const;
    static constexpr double kPaceSpanSeconds = 0.5;

    // The pace frame: a design wakes, draws and is repainted at most this
    // often. Two display frames (30 a second) is smooth for a design that
    // grows stroke by stroke, and costs half the wake-ups and repaints of
    // one: with one, the designs of the screen saver cost 5.9-6.2 % of a
    // core with the display server, most of it in the frames themselves.
    static constexpr double kFrameSeconds = 2 * kDisplayFrameSeconds;
    // This design's pace frame: kFrameSeconds, or one display frame once the
    // flash guard has held it back.
    double frameSeconds = kFrameSeconds;
    // Of each frame, at most, the window's repaints included (when the host
    // can tell its processor time). The display server's work and the
    // wake-ups come on top: a design held to 10 % of the time cost 10-27 % of
    // a core in all, at 4 % the screen saver still took 5.5 %; at 3 % it stays
    // under 5 % and a design without a delay still fills the screen in seconds.
    static constexpr double kDrawingShare = 0.03;
    static constexpr double kDrawingBudget = kFrameSeconds * kDrawingShare;
    // Of each frame, at most, for a design drawn with a delay: its pace is
    // the delay's, and only the heaviest need holding back (their passes
    // cost 5-14 % of a core with the display server when every pass was
    // repainted; at 8 % they keep that pace with one repaint a frame).
    static constexpr double kPacedShare = 0.08;
    // The share this design draws for: kPacedShare when it starts with a
    // delay, kDrawingShare when it starts without one. Chosen once per
    // design, so "+" on a design with a delay makes it faster, never slower.
    double drawingShare = kDrawingShare;
    void choosePaceShare() { drawingShare = s.delaytimeadjusted >= Variant(1.0) ? kPacedShare : kDrawingShare; }
    // Sleeps until the flash guard lets the next pass be drawn (at once for
    // a design that does not flash).
    void holdBackFlashes();
    // Sleeps until the window may be cleared to `colour` without completing
    // a flash (two design changes in quick succession).
    void holdBackClear(Rgb colour);

    // Drawn passes paced since the renderer was made, and the seconds the
    // flash guard held them back (for benchmarks).
    double passesPaced = 0;
    double secondsHeldBack = 0;
    // Seconds of delay owed to the pace but not yet slept (below 0: slept
    // too long, made up in the next sleep).
    double paceDebt = 0;
    // The drawing budget's frame, in Clock::now() seconds: when it began,
    // the drawing done in it before the last sleep, and when that sleep ended
    // (NaN until the first pass, which starts the pace).
    double frameStart = std::numeric_limits<double>::quiet_NaN();
    double frameDrawn = 0;
    // Processor seconds the host worked during sleeps, not yet in a frame.
    double workedAsleepUncounted = 0;
    // When the design last woke, on the clock and in the host's processor time.
    double awakeSince = std::numeric_limits<double>::quiet_NaN();
    double awakeWork = 0;

private:
    // Passes and time of the span the pace is being measured over, and the last whole span's result.
    double m_spanStart = std::numeric_limits<double>::quiet_NaN();
    double m_spanPasses = 0;
    double m_spanWork = 0;
    KeptPace m_lastSpan;
    void measurePace();
    // The host's processor seconds so far (0 for a host that cannot tell).
    double hostWork() const { return host.workSeconds ? host.workSeconds() : 0; }
    // Seconds drawn since the design last woke, up to `now` (the host's
    // processor time then: `work`).
    double drawnSinceAwake(double now, double work) const;
    void sleepFor(double seconds);
    // Sleeps until an event arrives or `seconds` have passed.
    void waitAtMost(double seconds);
    // The design slept from `start` (the host's processor time then:
    // `workBefore`) until `woke`; with `newFrame`, the budget's frame begins
    // anew then.
    void countSleep(double start, double workBefore, double woke, bool newFrame);
    // Sleeps until the clock reads `time`; when `leaveWhenStopped`, a stop or
    // a restart ends the sleep early (nothing more of the design is drawn).
    void sleepUntil(double time, bool leaveWhenStopped);

public:
    // The design has been asked to stop (doingdesign false).
    bool stopped() const { return !s.doingdesign; }
};
