#pragma once
#include <functional>

// What the renderer asks of the window that hosts it. Every callback may be
// left empty. Its yields and waits are not among them: the drawing runs on a
// stack of its own, which Renderer::resume() runs until the drawing waits,
// and the host's loop (an event loop's timer, or a plain loop) handles what
// comes between.
struct RendererHost
{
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
    // Once per drawing, before its first design: hide every control of the
    // main window and select the invisible pointer.
    std::function<void()> onEntry;
    // A new design is to be remembered: copy P(0)..P(69) of its parameter
    // vector (AssignPArray) into the next history row. Not called for the
    // speed test or for a recalled design.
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
    // Leave out the pace: no delay, no drawing budget, no wait for the flash
    // guard. The yields remain the points where the drawing may stop.
    bool skipPacing = false;
    // Seed the generator from the clock at every random design, as the
    // program does. Off: the random choice continues the sequence of the
    // Random it was given, so one seed gives one series of designs.
    bool randomizeFromClock = true;
    // Hold back designs that would flash (see FlashGuard). Off only to
    // measure what the designs do without it.
    bool flashGuard = true;
};
