#pragma once
#include "designs/design_state.h"

#include <array>

// The last designs drawn, kept as rows of the parameter vector so that the
// user can step back to one and watch it drawn again from the start. The rows
// form a ring of MaxDesignsSaved slots: CurrentNumber is the newest record,
// designNumber the slot on screen as far as the history knows.
//
// The copies count with the window's shared step counter s.i, as every loop
// over P does, and leave their last value in it: the next random design's
// starting radius is read from that counter.
class DesignHistory
{
public:
    static constexpr std::size_t kSlots = 51;  // PHistory(0..50, ...); only 0..MaxDesignsSaved-1 are used
    static constexpr std::size_t kIndexes = 71; // PHistory(..., 0..70); only 0..69 are copied
    static constexpr int kCopied = 70;

    // PHistory(slot, index); a slot never written holds Empty everywhere.
    std::array<std::array<Variant, kIndexes>, kSlots> PHistory;
    Variant CurrentNumber;   // Empty until the first record, so that goes to slot 1
    Variant designNumber;    // -1 from start-up until the first record
    Variant MaxDesignsSaved; // 7 from start-up

    // Remembers the design being prepared in the next slot: P(0)..P(69) of
    // its parameter vector (AssignPArray).
    void record(DesignState &s);

    // The first half of stepping back: moves designNumber one slot back
    // (wrapping to the last slot) and, when that slot holds a design and the
    // "Just do the next design!" button is not showing, restores it into P
    // and the named parameters and returns true: the caller then draws it as
    // recalled (DesignRequest::recalled). Otherwise it
    // moves designNumber forward again and returns false: the caller ends
    // the design and shows the next question instead.
    bool recallPrevious(DesignState &s, bool nextDesignButtonShowing);

private:
    int ringSize() const;
};
