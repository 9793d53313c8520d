#pragma once
#include "designs/design_state.h"
#include "designs/pacer.h"
#include "platform/core/clock.h"
#include "platform/core/surface.h"

#include <functional>

class Random;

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
    // Whether what is drawn reaches the screen now. A window that keeps the
    // drawing to itself (the start-up speed test) shows nothing that could
    // flash, so the flash guard need hold nothing back. Left empty: it does.
    std::function<bool()> drawingReachesScreen;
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
// the random numbers, the clock, the host and the pace. The parts of the step
// body take this and nothing else.
struct DesignContext
{
    DesignContext(DesignState &state, Surface &surf, Random &rnd, const Clock &clk, const RendererHost &hst)
        : s(state), surface(surf), random(rnd), clock(clk), host(hst), pacer(state, options, restartRequested, clk, hst)
    {
    }
    DesignContext(const DesignContext &) = delete;
    DesignContext &operator=(const DesignContext &) = delete;

    DesignState &s;
    Surface &surface;
    Random &random;
    const Clock &clock;
    const RendererHost &host;
    RenderOptions options;
    RendererLocals locals;
    // A nested dographics() asked the running call to start the next design.
    bool restartRequested = false;
    // Every yield and wait of the design, and the delay it draws at.
    Pacer pacer;

    // The design has been asked to stop (doingdesign false).
    bool stopped() const { return !s.doingdesign; }
};
