#include "designs/generator.h"

#include "designs/numbers.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/surface.h"

#include <cmath>

using designs::Int;
using designs::single;

// Most values come from powers of one uniform draw R: R^2, R^3, R^4 make
// small values common and large ones rare. Every R below is a fresh draw,
// taken in the order written, so one seed always gives one design.
void chooseRandomDesign(DesignContext &ctx)
{
    DesignState &s = ctx.s;
    auto &P = s.P;
    auto R = [&ctx] { return ctx.random.next(); };
    auto sq = [](double r) { return r * r; };
    auto cube = [](double r) { return r * r * r; };
    const double scaleWidth = ctx.surface.scaleWidth();
    const double scaleHeight = ctx.surface.scaleHeight();

    if (ctx.options.randomizeFromClock)
        ctx.random.randomize(ctx.clock.timer());
    ctx.surface.drawWidth = 2;

    // Design coefficients. Periods are in units of the step counter i,
    // amplitudes and sizes in twips.
    P[0] = Variant::dbl(sq(R()) * 80 + 0.1); // colour periods 0.1 .. 80.1
    P[1] = Variant::dbl(sq(R()) * 80 + 0.1);
    P[2] = Variant::dbl(sq(R()) * 80 + 0.1);
    P[3] = single(R() * 1000 + 1);
    P[4] = single(R() * 100 + 1);
    P[5] = single(R() * 100 + 1);
    P[6] = Variant::dbl(Int(sq(R()) * 3000) + 1);
    P[7] = single(Int(R() * 6000) + 1000); // also the reseed of the random families
    P[8] = single(Int(R() * 100) + 1);
    P[9] = single(2 * R());
    P[10] = single(3 * R());
    P[11] = single(R() * 100 + 1);
    P[12] = Variant::dbl(Int(sq(R()) * 3000) + 1);
    P[13] = Variant::dbl(Int(sq(R()) * 3000) + 1);
    P[14] = Variant::dbl(Int(sq(R()) * 6000) + 1);
    P[15] = Variant::dbl(Int(sq(R()) * 50) + 2);

    if (R() < 0.5)
        P[9] = Variant::integer(1);
    if (R() < 0.9)
        P[4] = P[5]; // equal x and y periods: the point circles its centre

    s.aspectconstant = Variant::boolean(R() < 0.6);
    s.steps = Variant::dbl(cube(R()) * 0.3 + 0.01);
    s.linewidth = Variant::dbl(Int(2 * cube(R())) + 1);

    // The speed class from the start-up test; Empty before it has run.
    if (s.machinespeed == Variant(3.0)) {
        s.steps = Variant::dbl(s.steps.toDouble() * (R() * 0.8) + 0.001);
        ctx.pacer.setDelaytime(s.machinedelay);
    }
    if (s.machinespeed == Variant(1.0)) {
        s.steps = Variant::dbl(5 * s.steps.toDouble());
        s.linewidth = Variant::dbl(5 - Int(5 * sq(R())));
    }
    // Keep the spiral period to at most 20000 steps of i.
    if (P[8].toDouble() / s.steps.toDouble() > 30000)
        s.steps = Variant::dbl(P[8].toDouble() * 0.00005);

    s.spirfunchoice = single(Int(9 * R()));
    if (R() < 0.3)
        s.spirfunchoice = Variant::integer(8);
    s.numberofspiralcircles = single(Int(20 * R()) + 1);
    s.mirror = single(Int(4 * R()) + 1);
    if (R() < 0.5)
        s.mirror = Variant::integer(4);
    s.doreflection = Variant::boolean(R() < 0.5);
    if (R() < 0.75)
        s.usinglines = Variant::integer(0);
    else
        s.usinglines = Variant::dbl(Int(4 * std::pow(R(), 1.5)) + 1);
    s.numofimages = Variant::dbl(Int(99 * std::pow(R(), 4)) + 2);
    s.radius = Variant::dbl(std::fabs(P[6].toDouble() + 10 + std::sin(s.i / P[3].toDouble()) * P[12].toDouble()));
    s.radiusconstant = Variant::boolean(R() < 0.5);

    // Tiling: only for designs without a large ring of copies.
    s.tilestyle = Variant::integer(0);
    s.numofcenters = Variant::integer(1);
    const double tileDraw = R();
    if ((s.numofimages < Variant(7.0) || s.mirror != Variant(4.0)) && tileDraw < 0.25) {
        s.tilestyle = single(Int(5 * R()) + 1);
        s.startx = single(Int(R() * scaleWidth));
        s.endx = scaleWidth - s.startx.toDouble();
        s.sineperiod = single(Int(40 * R()) + 1);
        const double style = s.tilestyle.toDouble();
        if (style == 1)
            s.numofcenters = single(Int(30 * R()) + 2);
        else if (style == 3)
            s.numofcenters = single(Int(30 * R()) + 3);
        else if (style == 5)
            s.numofcenters = single(Int(60 * R()) + 4);
    } else {
        // One centre up to 1000 twips from the middle of the window.
        s.xcenter = single(Int(scaleWidth / 2 - 1000 + R() * 2000));
        s.ycenter = single(Int(scaleHeight / 2 - 1000 + R() * 2000));
        s.numofcenters = Variant::integer(1);
        s.xcenters[0] = s.xcenter.toDouble();
        s.ycenters[0] = s.ycenter.toDouble();
    }

    s.backred = single(Int(256 * R()));
    s.backgreen = single(Int(256 * R()));
    s.backblue = single(Int(256 * R()));
    // 1 only when R >= 2^(-1/16) = 0.9576: about 4 designs in 100.
    s.designtype = Variant::dbl(Int(2 * std::pow(R(), 16)));
    if (s.designtype == Variant(1.0))
        s.tilestyle = Variant::integer(0);
    else
        ctx.surface.drawWidth = 1;

    s.redphaseshift = Variant::dbl(R() * 6.283);
    s.greenphaseshift = Variant::dbl(R() * 6.283);
    s.bluephaseshift = Variant::dbl(R() * 6.283);
    s.shiftingcolor = Variant::boolean(R() < 0.2);
    s.shiftiinc = Variant::dbl(Int(10 * sq(R()) + 1));
    s.shiftfreq = Variant::dbl(Int(10 * R()) + 0.1);
    s.colorstyle = Variant::dbl(Int(4 * cube(R())) + 1);
    if (R() < 0.3)
        s.colorstyle = Variant::integer(3);
    s.redoffset = single(Int(256 * R()));
    s.greenoffset = single(Int(256 * R()));
    s.blueoffset = single(Int(256 * R()));
    s.redampl = single(Int(200 * R()));
    s.greenampl = single(Int(200 * R()));
    s.blueampl = single(Int(200 * R()));
    if (R() < 0.6) {
        // Waves of 128 +- 126 span 2..254: full colour without clamping.
        s.redoffset = s.greenoffset = s.blueoffset = Variant::integer(128);
        s.redampl = s.greenampl = s.blueampl = Variant::integer(126);
    }
    s.BasicShape = single(Int(3 * R()));
    s.AngleConstant = Variant::boolean(R() < 0.15);
    s.SetAngle = Variant::dbl(R() * 3.14);
    s.AspectLockedOn1 = Variant::boolean(R() < 0.5);
}
