#pragma once
#include "designs/design_request.h"
#include "designs/design_state.h"
#include "designs/host.h"
#include "designs/pacer.h"
#include "platform/core/clock.h"
#include "platform/core/surface.h"

class Random;

// Values that live for one drawing (the renderer's locals, all 0 when a
// drawing begins), shared by the step body's parts.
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

// One drawing's view of the world: the shared state, the flags that steer
// it, where to draw, the random numbers, the clock, the host and the pace.
// The parts of the step body take this and nothing else.
struct DesignContext
{
    DesignContext(DesignState &state, Surface &surf, Random &rnd, const Clock &clk, const RendererHost &hst)
        : s(state), surface(surf), random(rnd), clock(clk), host(hst), pacer(*this)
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
    // What the drawing was asked for, as the drawing and the keys change it.
    DesignRequest request;
    bool doingdesign = false; // a design is being drawn; false asks it to stop at its next check
    bool paused = false;      // the step loop waits at the head of the next step
    // Every yield and wait of the design, and the delay it draws at.
    Pacer pacer;

    // The design has been asked to stop (doingdesign false).
    bool stopped() const { return !doingdesign; }
    // Auto-cycling and the design has had its time.
    bool overTime() const { return request.autocycle && clock.now() - s.starttime > request.timeperdesign; }
};
