/*
 * Moves a design's parameters between the separately named members of DesignState and one flat,
 * indexed vector. A table of member pointers fixes which member belongs to which index, so copying
 * out and copying back walk the same table and cannot disagree on order. Indices outside the named
 * block are kept in P, which stores them without a gap.
 */
#include "designs/design_state.h"

#include <cstdlib>

namespace {

using Member = Variant DesignState::*;

// The named parameters in the order of P(16) to P(53): the one order that the
// copies, the design files and the history share.
constexpr Member kNamed[DesignState::kNamedCount] = {
    &DesignState::aspectconstant,  &DesignState::steps,           &DesignState::spirfunchoice,
    &DesignState::radius,          &DesignState::radiusconstant,  &DesignState::mirror,
    &DesignState::numofimages,     &DesignState::usinglines,      &DesignState::tilestyle,
    &DesignState::numofcenters,    &DesignState::xcenter,         &DesignState::ycenter,
    &DesignState::startx,          &DesignState::sineperiod,      &DesignState::backred,
    &DesignState::backgreen,       &DesignState::backblue,        &DesignState::designtype,
    &DesignState::doreflection,    &DesignState::redphaseshift,   &DesignState::greenphaseshift,
    &DesignState::bluephaseshift,  &DesignState::shiftingcolor,   &DesignState::shiftiinc,
    &DesignState::shiftfreq,       &DesignState::colorstyle,      &DesignState::redoffset,
    &DesignState::greenoffset,     &DesignState::blueoffset,      &DesignState::redampl,
    &DesignState::greenampl,       &DesignState::blueampl,        &DesignState::BasicShape,
    &DesignState::AngleConstant,   &DesignState::AspectLockedOn1, &DesignState::SetAngle,
    &DesignState::linewidth,       &DesignState::numberofspiralcircles,
};

// Must stay in step with kNamed entry by entry: both are read with the same k, and the compiler
// checks neither the order nor a missing name, which would be a null pointer.
constexpr const char *kNames[DesignState::kNamedCount] = {
    "aspectconstant", "steps",         "spirfunchoice", "radius",          "radiusconstant",
    "mirror",         "numofimages",   "usinglines",    "tilestyle",       "numofcenters",
    "xcenter",        "ycenter",       "startx",        "sineperiod",      "backred",
    "backgreen",      "backblue",      "designtype",    "doreflection",    "redphaseshift",
    "greenphaseshift", "bluephaseshift", "shiftingcolor", "shiftiinc",     "shiftfreq",
    "colorstyle",     "redoffset",     "greenoffset",   "blueoffset",      "redampl",
    "greenampl",      "blueampl",      "BasicShape",    "AngleConstant",   "AspectLockedOn1",
    "SetAngle",       "linewidth",     "numberofspiralcircles",
};

// shiftingcolor is entry 22 of kNamed, and 16 + 22 = 38; it moves if an entry is added or removed
// before it.
constexpr std::size_t kShiftingColorSlot = 38;

} // namespace

// Here k counts from 0 within the named block, so P(16) is k = 0. The caller keeps it below
// kNamedCount; only namedParameterName checks.
Variant &DesignState::named(std::size_t k) { return this->*kNamed[k]; }
const Variant &DesignState::named(std::size_t k) const { return this->*kNamed[k]; }
const char *DesignState::namedParameterName(std::size_t k) { return k < kNamedCount ? kNames[k] : ""; }

std::size_t UnnamedSlots::slot(std::size_t k)
{
    // A named index such as 20 has no slot here, and the unsigned 20 - 38 would wrap to a huge
    // one.
    if (!isUnnamed(k))
        std::abort();
    // Closes the gap of 38 named indices: 15 stays 15, 54 becomes 16.
    return k < 16 ? k : k - 38;
}

ParameterVector DesignState::AssignPArray() const
{
    ParameterVector out;
    for (std::size_t k = 0; k < out.size(); ++k)
        if (UnnamedSlots::isUnnamed(k))
            out[k] = P[k];
    for (std::size_t k = 0; k < kNamedCount; ++k)
        out[kFirstNamed + k] = this->*kNamed[k];
    return out;
}

// The reverse of AssignPArray, with the shiftingcolor repair last because the loop over kNamed
// overwrites that member.
void DesignState::ReassignVariables(const ParameterVector &from)
{
    for (std::size_t k = 0; k < from.size(); ++k)
        if (UnnamedSlots::isUnnamed(k))
            P[k] = from[k];
    for (std::size_t k = 0; k < kNamedCount; ++k)
        this->*kNamed[k] = from[kFirstNamed + k];
    // A file or history row may hold 0 (or nothing) where a Boolean belongs;
    // the colour drift tests the flag as a Boolean, so store a real False.
    if (from[kShiftingColorSlot] == Variant(0.0))
        shiftingcolor = Variant::boolean(false);
}
