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
#include <cstdlib>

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

void Renderer::run()
{
    DesignState &s = m_state;
    m_ctx.locals = RendererLocals{};
    if (m_host.onEntry)
        m_host.onEntry();

    for (;;) {
        s.starttime = m_ctx.clock.now();
        m_ctx.doingdesign = true;
        m_ctx.locals.colorshift = 0;
        m_ctx.pacer.startDesign();
        if (!m_ctx.request.fileloaded)
            chooseRandomDesign(m_ctx);
        prepareDesign(m_ctx);
        runSteps();
        if (m_ctx.options.maxSteps > 0 || !m_ctx.request.autocycle)
            break;
    }

    if (m_ctx.request.testingMachineSpeed)
        finishSpeedTest();
}

void Renderer::start(const DesignRequest &request)
{
    // A drawing cannot drop its own stack; nothing it calls starts another.
    if (m_fiber && Fiber::current() == m_fiber.get())
        std::abort();
    stop();
    m_ctx.request = request;
    m_speedTestEnded = false;
    m_fiber = std::make_unique<Fiber>([this] { run(); });
}

double Renderer::resume()
{
    if (!m_fiber)
        return kDone;
    m_ctx.pacer.beginTurn();
    if (!m_fiber->resume()) {
        m_fiber.reset();
        m_speedTestEnded = m_ctx.request.testingMachineSpeed;
        m_ctx.request.testingMachineSpeed = false;
        return kDone;
    }
    return m_ctx.pacer.wakeAfter();
}

void Renderer::setPaused(bool paused) { m_ctx.paused = paused; }

void Renderer::stop()
{
    if (m_fiber && Fiber::current() == m_fiber.get())
        std::abort();
    m_fiber.reset();
}

DesignRequest Renderer::again() const { return cyclingAsNow(DesignRequest::loaded()); }

DesignRequest Renderer::cyclingAsNow(DesignRequest kind) const
{
    kind.autocycle = m_ctx.request.autocycle;
    kind.timeperdesign = m_ctx.request.timeperdesign;
    return kind;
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
        if (m_ctx.request.testingMachineSpeed
            && (clock.workSeconds() - L.testworkstart > kSpeedTestSeconds
                || clock.now() - L.teststarttime > kSpeedTestLongest))
            m_ctx.doingdesign = false; // the step still counts and runs to its first check
        s.IterationCounter += 1;
        while (m_ctx.paused)
            m_ctx.pacer.waitWhilePaused();
        // Stopped by the speed test's clock or during the pause: draw no more.
        if (m_ctx.stopped())
            break;

        drawStep(m_ctx);

        // Keeps the window alive when a step draws little.
        if (designs::isWholeQuotient(s.IterationCounter, 100))
            m_ctx.pacer.yield(FixedYield::EveryHundredSteps);
        if (m_ctx.overTime())
            m_ctx.doingdesign = false;
        if (m_ctx.stopped())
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
