#pragma once
#include "platform/core/clock.h"
#include "platform/core/surface.h"
#include "platform/core/variant.h"

#include <limits>

class FlashGuard;
struct DesignContext;
struct DesignState;
struct RendererHost;
struct RenderOptions;

// The yields a design makes at fixed points of its drawing, besides those of
// the pace of its passes. Each stands for a fixed number of yields (the
// designs' own: a ring of 100 copies makes 1100 yields a pass, a filled box
// 200 more), and each is one point where the drawing may stop for the event
// loop: one look at the turn, however many yields it stands for.
enum class FixedYield
{
    AfterClear,          // the window has been cleared for a new design
    EveryHundredSteps,   // keeps the window alive when the steps draw little
    BeforeMirrorStrokes, // mirror copies 2 and 3 are placed, not yet stroked
    BeforeTurnedCopy,    // before each copy of a ring is placed
    AfterTurnedCopy,     // each copy of a ring is drawn
    AroundFilledBox,     // before and after each filled box that joins two copies
};

// The pace of the drawing: how long a design waits, where and for what. It
// owns the drawing delay (delaytime, and delaytimeadjusted that a pass waits)
// and its unit, the drawing budget of each pace frame, the waits the flash
// guard asks for, the fixed yields of the families and the pause's wait, and
// measures the pace the design keeps for the "-" and "+" keys. Every wait of
// a design goes through here, and every yield: the drawing runs on a stack of
// its own (Renderer::resume), and a yield suspends it only when the turn it
// was resumed for is over, a wait always, with wakeAfter() the seconds until
// it wants to go on.
//
// It reads the drawing's flags (a stopped or paused design ends a sleep
// early) but never changes them.
class Pacer
{
public:
    explicit Pacer(const DesignContext &ctx);
    Pacer(const Pacer &) = delete;
    Pacer &operator=(const Pacer &) = delete;

    // Follows what is drawn and says when drawing must wait so that nothing
    // flashes; none, no such waits.
    void setFlashGuard(FlashGuard *guard) { m_flashGuard = guard; }

    // The drawing delay, in yields per drawn pass. delaytime is the delay in
    // force (set by the speed class, a tiling, the keys) and stays from
    // design to design; delaytimeadjusted, the one a pass waits, is delaytime
    // for each copy the design draws in a pass (the turned copies of a ring
    // that are drawn, so a hostile copy count cannot stall a pass; one for
    // any other design). The two are related here and nowhere else.
    const Variant &delaytime() const { return m_delaytime; }
    const Variant &delaytimeadjusted() const { return m_delaytimeadjusted; }
    // A new delay in force, and delaytimeadjusted with it for the copies the
    // design draws now.
    void setDelaytime(const Variant &yields);
    // delaytimeadjusted anew, for the copies the design draws now (a design
    // has been prepared).
    void adjustDelay();
    // The delay a pass waits, in seconds of the delay's unit, and a new one
    // in seconds (what "-" and "+" change).
    double delaySeconds() const;
    void setDelaySeconds(double seconds);

    // Seconds that one yield of the delay stands for: the drawing sleeps
    // through its delay instead of making the yields. The speed test sets it (setUnitFromSpeedTest) so that a fast
    // computer's default delay (machinedelay yields, two for each step the
    // test drew in half a second) lasts kDefaultDelaySeconds on any computer,
    // and a delay counted in yields (a design file's, the keys') lasts as
    // long as it did when the yields were really made. An idle yield's cost
    // would move with whatever else the computer was doing at start, and
    // every delayed design's pace with it. kDelayUnitSeconds serves before
    // the test and when it could not count a step.
    double yieldSeconds() const { return m_yieldSeconds; }
    void setYieldSeconds(double seconds) { m_yieldSeconds = seconds; }
    void setUnitFromSpeedTest(double steps);
    // The seconds a yield of the delay stands for.
    double yieldUnit() const { return m_yieldSeconds > 0 ? m_yieldSeconds : kDelayUnitSeconds; }
    static constexpr double kDelayUnitSeconds = 0.7e-6;
    // The default delay of a fast computer's designs, in seconds per drawn
    // pass: the pace the designs with a delay were made to be watched at
    // (README, "How designs are paced", says how it was found).
    static constexpr double kDefaultDelaySeconds = 3.3e-3;

    // A design begins: nothing owed, nothing drawn, a fresh frame, a fresh
    // measure of its pace.
    void startDesign();
    // Its steps begin, its delay known: the share of each frame it draws
    // for. kPacedShare when it starts with a delay, kDrawingShare when it
    // starts without one. Chosen once per design, so "+" on a design with a
    // delay makes it faster, never slower.
    void choosePaceShare();

    // The pacing of one drawn pass: the delay of delaytimeadjusted yields,
    // then one more yield. The delay stops early once the design is stopped
    // (or paused), so a huge delay cannot hold up a key press.
    //
    // The delay is one yield and then a sleep as long as the rest of its
    // yields would take (yieldSeconds each), so the pace is that of the
    // yields without keeping the processor busy. Sleeps
    // shorter than the pace frame are saved up: the passes whose delays add
    // up to less than a pace frame are drawn together, the window shows them
    // in one repaint (the host's present), and then a frame's worth is slept
    // (the same passes a second, and one wake-up and repaint a frame instead
    // of one a pass: each costs a timer, a poll, the events that come with
    // it, and the display server's copy of the pixels).
    // Every design is held to a drawing budget too: within one
    // pace frame it draws for at most its share of the frame and sleeps the
    // rest, so a design without a delay ("+", tilings, tiny steps) draws
    // steadily instead of taking a whole core. The speed test is exempt: it
    // measures how fast the computer draws.
    // Before all that, the flash guard may hold the pass back.
    void pace();
    // One of the fixed yields: a look at the turn.
    void yield(FixedYield where);
    // The wait of a paused design: until the host wakes it (setPaused), without
    // keeping the processor busy.
    void waitWhilePaused();
    // Sleeps until the window may be cleared to `colour` without completing
    // a flash (two design changes in quick succession).
    void holdBackClear(Rgb colour);

    // The turn: how long one resumption may draw before a yield hands the
    // drawing back to the host's loop. 0: at every yield (a host that steps
    // through the yields); infinity: only at a wait (a host with nothing else
    // to do). The turn is measured on the computer's steady clock, not on
    // the design's: it says when the event loop is owed a turn, not when the
    // design goes on. beginTurn() starts one (the renderer, at each resumption).
    void setTurnSeconds(double seconds) { m_turnSeconds = seconds; }
    double turnSeconds() const { return m_turnSeconds; }
    void beginTurn();
    // Why the drawing was suspended last: the seconds until it wants to go on
    // (0: at once, its turn was over; infinity: until the host wakes it).
    double wakeAfter() const { return m_wakeAfter; }
    // The yields the designs made (each fixed yield counts what it stands
    // for), and the times the drawing was suspended, since the pacer was made.
    double yieldsMade() const { return m_yieldsMade; }
    double suspensions() const { return m_suspensions; }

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
    // grows stroke by stroke, at half the wake-ups and repaints of one, and
    // those are most of what a design costs with the display server.
    static constexpr double kFrameSeconds = 2 * kDisplayFrameSeconds;
    // This design's pace frame: kFrameSeconds, or one display frame once the
    // flash guard has held it back.
    double frameSeconds() const { return m_frameSeconds; }
    // Of each frame, at most, the window's repaints included (when the host
    // can tell its processor time). The display server's work and the
    // wake-ups come on top of it, so the share is kept well below what a
    // design may cost in all, yet a design without a delay still fills the
    // screen in seconds. A pass costs less than it did when this was 3 %
    // (from about as much to ten times less, 1.7 times for the middle of
    // such designs), and the share is 1.5 times smaller: most designs draw
    // as many passes a second as they did, or more, for less.
    static constexpr double kDrawingShare = 0.02;
    static constexpr double kDrawingBudget = kFrameSeconds * kDrawingShare;
    // Of each frame, at most, for a design drawn with a delay: its pace is
    // the delay's, and only the heaviest of them need holding back (8 %
    // before passes cost less; smaller by as much).
    static constexpr double kPacedShare = 0.055;
    // The share the running design draws for.
    double drawingShare() const { return m_drawingShare; }

    // Drawn passes paced since the pacer was made, and the seconds the flash
    // guard held them back (for benchmarks).
    double passesPaced() const { return m_passesPaced; }
    double secondsHeldBack() const { return m_secondsHeldBack; }
    // Seconds of delay owed to the pace but not yet slept (below 0: slept
    // too long, made up in the next sleep).
    double paceDebt() const { return m_paceDebt; }

private:
    const DesignContext &m_ctx;
    const DesignState &m_state;
    const RenderOptions &m_options;
    const Clock &m_clock;
    const RendererHost &m_host;
    FlashGuard *m_flashGuard = nullptr;

    Variant m_delaytime;
    Variant m_delaytimeadjusted;
    double m_yieldSeconds = kDelayUnitSeconds;

    double m_turnSeconds = std::numeric_limits<double>::infinity();
    double m_turnEnds = 0;
    double m_wakeAfter = 0;
    double m_yieldsMade = 0;
    double m_suspensions = 0;

    double m_frameSeconds = kFrameSeconds;
    double m_drawingShare = kDrawingShare;
    double m_passesPaced = 0;
    double m_secondsHeldBack = 0;
    double m_paceDebt = 0;
    // The drawing budget's frame, in Clock::now() seconds: when it began,
    // and the drawing done in it before the last sleep (NaN until the first
    // pass, which starts the pace).
    double m_frameStart = std::numeric_limits<double>::quiet_NaN();
    double m_frameDrawn = 0;
    // Processor seconds the host worked during sleeps, not yet in a frame.
    double m_workedAsleepUncounted = 0;
    // When the design last woke, on the clock and in the host's processor time.
    double m_awakeSince = std::numeric_limits<double>::quiet_NaN();
    double m_awakeWork = 0;
    // Passes and time of the span the pace is being measured over, and the
    // last whole span's result.
    double m_spanStart = std::numeric_limits<double>::quiet_NaN();
    double m_spanPasses = 0;
    double m_spanWork = 0;
    KeptPace m_lastSpan;

    // One point where the drawing may stop: it is suspended when its turn is over.
    void check();
    bool turnIsOver() const;
    // The drawing can be suspended for a wait.
    bool canWait() const;
    // How long to sleep before the next pass, in seconds (0: draw on): what
    // the delay owes, or more when the drawing budget of this frame is spent.
    // The one place where the pace is decided.
    double sleepBeforeNextPass();
    void measurePace();
    // The host's processor seconds so far (0 for a host that cannot tell).
    double hostWork() const;
    // Seconds drawn since the design last woke, up to `now` (the host's
    // processor time then: `work`).
    double drawnSinceAwake(double now, double work) const;
    void sleepFor(double seconds);
    // Hands the drawing back to the host for at most `seconds` (an event may
    // bring it back sooner).
    void suspendFor(double seconds);
    // The design slept from `start` (the host's processor time then:
    // `workBefore`) until `woke`; with `newFrame`, the budget's frame begins
    // anew then.
    void countSleep(double start, double workBefore, double woke, bool newFrame);
    // Sleeps until the clock reads `time`; when `leaveWhenStopped`, a stop
    // ends the sleep early (nothing more of the design is drawn).
    void sleepUntil(double time, bool leaveWhenStopped);
    // Sleeps until the flash guard lets the next pass be drawn (at once for
    // a design that does not flash).
    void holdBackFlashes();
};
