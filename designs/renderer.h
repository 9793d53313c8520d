#pragma once
#include "designs/design_context.h"
#include "designs/flash_guard.h"

#include <memory>

class Fiber;

class Surface;
class Random;
class Clock;

// The design renderer: takes over the window, prepares a design and draws it
// step by step until it is told to stop; while autocycle is on it goes
// straight on with the next random design. It runs on the caller's thread and
// keeps the host alive through RendererHost::doEvents, during which the host
// steers it through the flags of DesignState.
class Renderer
{
public:
    Renderer(DesignState &state, Surface &surface, Random &random, const Clock &clock, RendererHost host);
    ~Renderer();
    Renderer(const Renderer &) = delete;
    Renderer &operator=(const Renderer &) = delete;

    // Draws designs until one stops (or runs to the end of its steps) while
    // autocycle is off. A call made while another is running (from a handler
    // during a yield) does not nest: it stops the running design
    // (doingdesign false) and returns at once, and the running call then
    // starts the next design with the flags as the handler left them, as a
    // fresh call would (entry, locals reset). Holding a key that starts
    // designs therefore never deepens the stack.
    void dographics();

    // The same drawing, driven by the host's one event loop instead of run
    // to its end: start() begins dographics() as a resumable computation and
    // resume() runs it to its next yield or wait. A start while one is under
    // way drops that one (its stack is unwound) and begins anew, as a fresh
    // call would. Returns of resume(): the seconds until the drawing wants to
    // go on (0: as soon as the events are handled; infinity: when the host
    // wakes it, the wait of a pause), or below 0 once it has ended.
    void start();
    double resume();
    // Drops the drawing under way, if any (its stack is unwound).
    void stop();
    bool isStarted() const { return bool(m_fiber); }

    bool isRunning() const { return m_running; }
    RenderOptions &options() { return m_ctx.options; }
    RendererHost &host() { return m_host; }
    // The values of the current (or last) call, for hosts and tests.
    const RendererLocals &locals() const { return m_ctx.locals; }
    DesignContext &context() { return m_ctx; }
    FlashGuard &flashGuard() { return m_flashGuard; }

private:
    void entry();
    void runSteps();
    void finishSpeedTest();

    DesignState &m_state;
    RendererHost m_host;
    // Watches the surface from the renderer's making to its end, so every
    // window that draws designs has it.
    FlashGuard m_flashGuard;
    DesignContext m_ctx;
    bool m_running = false;
    std::unique_ptr<Fiber> m_fiber;
};

// The body of one step, in its fixed order: curve value, draw flag and
// radius, colour, aspect, then the family's drawing.
void drawStep(DesignContext &ctx);
