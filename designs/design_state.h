#pragma once
#include "platform/core/variant.h"

#include <array>
#include <cstddef>

// The parameter vector P(0) to P(100): a design as a file or the history
// keeps it, made from the parameter set by AssignPArray and read back by
// ReassignVariables.
using ParameterVector = std::array<Variant, 101>;

// The slots of P that no named parameter holds: the design coefficients
// P(0)..P(15), which have no names and are read as they are, and
// P(54)..P(100), which only travel with a design through files and the
// history. P(16)..P(53) are the named parameters themselves, held nowhere
// else; asking for one of them here is a mistake of the program, which ends it.
class UnnamedSlots
{
public:
    Variant &operator[](std::size_t k) { return m_slots[slot(k)]; }
    const Variant &operator[](std::size_t k) const { return m_slots[slot(k)]; }
    static constexpr bool isUnnamed(std::size_t k) { return k < 16 || (k > 53 && k <= 100); }

private:
    static std::size_t slot(std::size_t k);
    std::array<Variant, 101 - 38> m_slots;
};

// Everything the main window keeps about designs: the parameter set (the 38
// named parameters and the unnamed slots of P) and the values the renderer
// derives per design. Each parameter is held once; P as a whole exists only
// as the copies made for files and the history. The flags that steer a
// drawing are the renderer's alone. The main window owns exactly one of
// these; the renderer, the design files and the history all work on it.
// Names are the program's own (lower-case run-together words, a few mixed
// case), kept as they are so that every procedure reads like the others.
//
// Parameters are Variant values: their subtype (Boolean, Integer, Single,
// Double or Empty) travels with every copy and decides how a design file
// writes them. Derived values that are never saved are plain C++
// values, except where Empty means something (machinespeed before the speed
// test).
struct DesignState
{
    // Sizes of the fixed lists.
    static constexpr std::size_t kParameterSlots = 101; // P(0) to P(100)
    static constexpr std::size_t kNamedCount = 38;      // P(16) to P(53)
    static constexpr std::size_t kFirstNamed = 16;
    static constexpr std::size_t kCentreSlots = 1001;   // xcenters(0) to xcenters(1000)
    static constexpr std::size_t kPointSlots = 201;     // xpoints(0) to xpoints(200)

    // P(0)..P(15), the design coefficients, and P(54)..P(100).
    UnnamedSlots P;

    // The named parameters, in the order of P(16) to P(53).
    Variant aspectconstant;        // P(16) Boolean: circles keep the aspect shapefactor
    Variant steps;                 // P(17) Double: increment of the step counter i
    Variant spirfunchoice;         // P(18) 0..5 curve functions, 6..8 spiral-circle families
    Variant radius;                // P(19) twips: stamp radius
    Variant radiusconstant;        // P(20) Boolean
    Variant mirror;                // P(21) 1..3 mirror images, 4 a ring of turned copies
    Variant numofimages;           // P(22) copies in the ring
    Variant usinglines;            // P(23) 0 stamps, 1..4 strokes/lines/boxes
    Variant tilestyle;             // P(24) 0 one centre, 1..5 tilings
    Variant numofcenters;          // P(25) valid entries of xcenters/ycenters
    Variant xcenter;               // P(26) twips: the single centre, or the centre being drawn
    Variant ycenter;               // P(27)
    Variant startx;                // P(28) twips: tiling size
    Variant sineperiod;            // P(29) tile style 5: centres per wave period
    Variant backred;               // P(30) background channels 0..255
    Variant backgreen;             // P(31)
    Variant backblue;              // P(32)
    Variant designtype;            // P(33) 0 curve designs, 1 scattered shapes
    Variant doreflection;          // P(34) Boolean: a reflected second pass per centre
    Variant redphaseshift;         // P(35) radians
    Variant greenphaseshift;       // P(36)
    Variant bluephaseshift;        // P(37)
    Variant shiftingcolor;         // P(38) Boolean: the colour waves drift
    Variant shiftiinc;             // P(39) size of one drift
    Variant shiftfreq;             // P(40) drift interval, in steps
    Variant colorstyle;            // P(41) colour scheme 1..4
    Variant redoffset;             // P(42) centre value of each colour wave
    Variant greenoffset;           // P(43)
    Variant blueoffset;            // P(44)
    Variant redampl;               // P(45) amplitude of each colour wave
    Variant greenampl;             // P(46)
    Variant blueampl;              // P(47)
    Variant BasicShape;            // P(48) 0 circle, 1 triangle, 2 square
    Variant AngleConstant;         // P(49) Boolean: shapes keep the turn SetAngle
    Variant AspectLockedOn1;       // P(50) Boolean: turned copies stamp with aspect 1
    Variant SetAngle;              // P(51) radians
    Variant linewidth;             // P(52) stored with the design, not applied to the pen
    Variant numberofspiralcircles; // P(53) turns of the ring of copies

    // The parameter vector of this design: the named parameters in
    // P(16)..P(53), the unnamed slots around them, every value with its subtype.
    [[nodiscard]] ParameterVector AssignPArray() const;
    // The design of a parameter vector: P(16)..P(53) into the named
    // parameters (a shiftingcolor slot that equals 0, Empty included, becomes
    // the Boolean False), the other slots into the unnamed ones.
    void ReassignVariables(const ParameterVector &P);

    // The k-th named parameter (k = 0 for aspectconstant .. 37 for
    // numberofspiralcircles), for code that walks them in file order.
    Variant &named(std::size_t k);
    const Variant &named(std::size_t k) const;
    static const char *namedParameterName(std::size_t k);

    // The flags that steer a drawing (doingdesign, paused, autocycle,
    // fileloaded, BackingUp, testingMachineSpeed) and the seconds of a design
    // while auto-cycling are the renderer's: designs/design_request.h.

    // Speed class found by the start-up test: Empty (no rule) until then,
    // then 1 slow, 2 medium, 3 fast; machinedelay only for class 3.
    Variant machinespeed;
    Variant machinedelay; // event yields per drawn pass
    // The drawing delay (delaytime, delaytimeadjusted) and its unit are the
    // pacer's (designs/pacer.h).

    // Time, in Clock::now() seconds (monotonic, so midnight does not matter).
    double starttime = 0;            // when the current design started
    double MinimumDesignTime = 2.75; // seconds before the mouse may end a design

    double IterationCounter = 0; // steps run since program start; never reset
    double i = 0;                // the step counter, shared with other loops of the window

    // Design centres in twips; entries 0..numofcenters-1 are valid.
    std::array<double, kCentreSlots> xcenters{};
    std::array<double, kCentreSlots> ycenters{};
    // Positions of the copies of the current pass, in twips.
    std::array<double, kPointSlots> xpoints{};
    std::array<double, kPointSlots> ypoints{};

    double endx = 0; // twips: end of the line of centres of tile style 1
    // Second colour of colour schemes 3 and 4 (channels, before clamping).
    double red2 = 0, green2 = 0, blue2 = 0;
};
