#pragma once
#include "designs/design_context.h"
#include "designs/flash_guard.h"

#include <limits>
#include <memory>

class Fiber;

class Surface;
class Random;
class Clock;

// The design renderer: takes over the window, prepares a design and draws it
// step by step until it is told to stop; while autocycle is on it goes
// straight on with the next random design. Every host runs it the same way:
// start() a request, then resume() it from its loop (the program's event loop
// through one timer, or a plain loop) until it is done,
//
//     renderer.start(request);
//     for (double w; (w = renderer.resume()) >= 0;)
//         clock.advance(w); // or: a timer of w seconds
//
// and steer it between two resumptions. The drawing runs on a stack of its
// own and is suspended at its yields (when its turn is over) and its waits.
class Renderer
{
public:
    Renderer(DesignState &state, Surface &surface, Random &random, const Clock &clock, RendererHost host);
    ~Renderer();
    Renderer(const Renderer &) = delete;
    Renderer &operator=(const Renderer &) = delete;

    // What resume() gives besides a wait in seconds.
    static constexpr double kDone = -1; // the drawing has ended (or none was started)
    static constexpr double kPaused = std::numeric_limits<double>::infinity(); // until setPaused(false)

    // Begins drawing what `request` asks, dropping a drawing under way (its
    // stack is unwound) as a fresh start would: entry, locals reset. Nothing
    // is drawn before the first resume(). The request's cycling may be
    // changed while it draws (setAutocycle, setTimePerDesign).
    void start(const DesignRequest &request);
    // Draws until the drawing waits, or its turn is over at a yield. Gives
    // the seconds until it wants to go on (0: as soon as the host's events
    // are handled), kPaused while paused, or kDone once it has ended.
    double resume();
    // The step loop waits at the head of its next step, and goes on where it
    // was; a paused drawing that is resumed says kPaused until it is unpaused.
    void setPaused(bool paused);
    // Drops the drawing under way, if any (its stack is unwound).
    void stop();
    // Asks the design to stop at its next check: the drawing ends (or, auto-
    // cycling, goes on with the next design).
    void endDesign() { m_ctx.doingdesign = false; }
    void setAutocycle(bool on) { m_ctx.request.autocycle = on; }
    void setTimePerDesign(double seconds) { m_ctx.request.timeperdesign = seconds; }

    // How long one resume() draws before it hands back at a yield (see
    // Pacer::setTurnSeconds): 0 at every yield, infinity (the default) only
    // at a wait.
    void setTurnSeconds(double seconds) { m_ctx.pacer.setTurnSeconds(seconds); }

    // What the host may ask. The flags keep their values when a drawing ends
    // (a design that ran to the end of its steps is still doingdesign) until
    // the next start, but for testingMachineSpeed, which the test's end
    // clears: speedTestEnded() then says so, until the next start.
    bool isStarted() const { return bool(m_fiber); }
    bool speedTestEnded() const { return m_speedTestEnded; }
    bool doingdesign() const { return m_ctx.doingdesign; }
    bool paused() const { return m_ctx.paused; }
    bool autocycle() const { return m_ctx.request.autocycle; }
    bool testingMachineSpeed() const { return m_ctx.request.testingMachineSpeed; }
    double timeperdesign() const { return m_ctx.request.timeperdesign; }
    // The design on screen again from its start, cycling as it is now.
    DesignRequest again() const;
    // A request of `kind` with the cycling as it is now.
    DesignRequest cyclingAsNow(DesignRequest kind) const;

    RenderOptions &options() { return m_ctx.options; }
    RendererHost &host() { return m_host; }
    // The values of the current (or last) drawing, for hosts and tests.
    const RendererLocals &locals() const { return m_ctx.locals; }
    DesignContext &context() { return m_ctx; }
    FlashGuard &flashGuard() { return m_flashGuard; }

private:
    void run();
    void runSteps();
    void finishSpeedTest();

    DesignState &m_state;
    RendererHost m_host;
    // Watches the surface from the renderer's making to its end, so every
    // window that draws designs has it.
    FlashGuard m_flashGuard;
    DesignContext m_ctx;
    std::unique_ptr<Fiber> m_fiber;
    bool m_speedTestEnded = false;
};

// The body of one step, in its fixed order: curve value, draw flag and
// radius, colour, aspect, then the family's drawing.
void drawStep(DesignContext &ctx);
