#pragma once
#include "designs/design_state.h"
#include "designs/host.h"
#include "designs/pacer.h"
#include "platform/core/clock.h"
#include "platform/core/surface.h"

class Random;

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
