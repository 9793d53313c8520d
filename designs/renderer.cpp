#include "designs/renderer.h"

#include "designs/colour.h"
#include "designs/curve_designs.h"
#include "designs/generator.h"
#include "designs/numbers.h"
#include "designs/preparation.h"
#include "designs/scattered_shapes.h"
#include "designs/spiral_circles.h"
#include "platform/core/clock.h"
#include "platform/core/fiber.h"

#include <cmath>

namespace {

// The step counter runs from steps up to this bound; a design is ended by
// time or by the user long before.
constexpr double kLastStep = 4000000;
// The speed test counts the steps drawn in half a second of the processor's
// time (not of the clock on the wall: another program at work at the same
// time would make the computer seem slower than it is, and every delayed
// design's pace with it). A computer so busy that the half second is not had
// within kSpeedTestLongest of the clock ends the test there, and its count is
// scaled to half a second.
constexpr double kSpeedTestSeconds = 0.5;
constexpr double kSpeedTestLongest = 2.0;

} // namespace

Renderer::Renderer(DesignState &state, Surface &surface, Random &random, const Clock &clock, RendererHost host)
    : m_state(state), m_host(std::move(host)), m_flashGuard(clock), m_ctx(state, surface, random, clock, m_host)
{
    surface.watcher = &m_flashGuard;
    m_ctx.pacer.setFlashGuard(&m_flashGuard);
}

Renderer::~Renderer()
{
    stop();
    if (m_ctx.surface.watcher == &m_flashGuard)
        m_ctx.surface.watcher = nullptr;
}

void drawStep(DesignContext &ctx)
{
    const DesignState &s = ctx.s;
    const bool curveDesign = s.designtype == Variant(0.0);
    if (curveDesign)
        curveValueStep(ctx);
    drawFlagAndRadius(ctx);
    stepColour(ctx);
    stepAspect(ctx);
    if (s.spirfunchoice < Variant(6.0)) {
        if (curveDesign)
            drawCurveDesign(ctx);
        else
            drawScatteredShape(ctx);
    } else {
        drawSpiralCircleStep(ctx);
    }
}

void Renderer::entry()
{
    if (m_host.onEntry)
        m_host.onEntry();
}

void Renderer::dographics()
{
    if (m_running) {
        // Started from a handler inside one of our own yields: let the running
        // call start that design instead of nesting a second loop.
        m_ctx.restartRequested = true;
        m_state.doingdesign = false;
        return;
    }
    m_running = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_running};

    DesignState &s = m_state;
    m_ctx.locals = RendererLocals{};
    m_ctx.restartRequested = false;
    entry();

    for (;;) {
        s.starttime = m_ctx.clock.now();
        s.doingdesign = true;
        m_ctx.locals.colorshift = 0;
        m_ctx.pacer.startDesign();
        if (!s.fileloaded)
            chooseRandomDesign(m_ctx);
        if (prepareDesign(m_ctx))
            runSteps();

        if (m_ctx.restartRequested) {
            // What a nested call would have done: a fresh entry and fresh locals.
            m_ctx.restartRequested = false;
            m_ctx.locals = RendererLocals{};
            entry();
            continue;
        }
        if (m_ctx.options.maxSteps > 0 || !s.autocycle)
            break;
    }

    if (s.testingMachineSpeed)
        finishSpeedTest();
}

void Renderer::start()
{
    if (m_fiber && Fiber::current() == m_fiber.get()) {
        // From inside the drawing itself: the running call starts it anew.
        dographics();
        return;
    }
    stop();
    m_fiber = std::make_unique<Fiber>([this] {
        m_ctx.pacer.setDriven(true);
        struct Undrive
        {
            Pacer &pacer;
            ~Undrive() { pacer.setDriven(false); }
        } undrive{m_ctx.pacer};
        dographics();
    });
}

double Renderer::resume()
{
    if (!m_fiber)
        return -1;
    if (!m_fiber->resume()) {
        m_fiber.reset();
        return -1;
    }
    return m_ctx.pacer.wakeAfter();
}

void Renderer::stop()
{
    if (m_fiber && Fiber::current() == m_fiber.get()) {
        // The drawing cannot drop its own stack: it stops at its next check.
        m_state.doingdesign = false;
        return;
    }
    m_fiber.reset();
}

void Renderer::runSteps()
{
    DesignState &s = m_state;
    RendererLocals &L = m_ctx.locals;
    const Clock &clock = m_ctx.clock;

    // The increment is fixed when the loop starts. One that is not above 0
    // (zero, negative or NaN, from a design file) would never reach the end:
    // such a design draws no steps and counts as run to its end.
    const double increment = s.steps.toDouble();
    if (!(increment > 0))
        return;
    m_ctx.pacer.choosePaceShare();

    double stepsDrawn = 0;
    for (s.i = increment; s.i <= kLastStep; s.i += increment) {
        if (s.testingMachineSpeed
            && (clock.workSeconds() - L.testworkstart > kSpeedTestSeconds
                || clock.now() - L.teststarttime > kSpeedTestLongest))
            s.doingdesign = false; // the step still counts and runs to its first check
        s.IterationCounter += 1;
        while (s.paused && !m_ctx.restartRequested)
            m_ctx.pacer.waitForEvents();
        if (m_ctx.restartRequested)
            break;
        // Stopped by the speed test's clock or during the pause: draw no more.
        if (!s.doingdesign)
            break;

        drawStep(m_ctx);

        // Keeps the window alive when a step draws little.
        if (designs::isWholeQuotient(s.IterationCounter, 100))
            m_ctx.pacer.yield(FixedYield::EveryHundredSteps);
        if (s.autocycle && clock.now() - s.starttime > s.timeperdesign)
            s.doingdesign = false;
        if (!s.doingdesign)
            break;
        if (m_ctx.options.maxSteps > 0 && ++stepsDrawn >= m_ctx.options.maxSteps)
            break;
    }
}

void Renderer::finishSpeedTest()
{
    DesignState &s = m_state;
    if (m_host.onTestFinished)
        m_host.onTestFinished();
    // IterationCounter holds the steps of the test's half second: the test is
    // the program's first design and the counter starts at 0.
    // A test cut short by the clock on the wall is scaled to half a second.
    double steps = s.IterationCounter;
    const double worked = m_ctx.clock.workSeconds() - m_ctx.locals.testworkstart;
    const bool cutShort = m_ctx.clock.now() - m_ctx.locals.teststarttime > kSpeedTestLongest;
    if (cutShort && worked > 0 && worked < kSpeedTestSeconds)
        steps = std::floor(steps * kSpeedTestSeconds / worked);
    if (steps > 90) {
        s.machinespeed = Variant::integer(3);
        s.machinedelay = Variant::dbl(2 * steps);
    } else if (steps > 25) {
        s.machinespeed = Variant::integer(2);
    } else {
        s.machinespeed = Variant::integer(1);
    }
    m_ctx.pacer.setUnitFromSpeedTest(steps);
}
