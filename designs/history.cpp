#include "designs/history.h"

#include <cmath>

namespace {

// The remainder of whole numbers, as the program's Mod gives it: both sides
// rounded to whole numbers first, the result taking the sign of the left side.
int mod(double a, int b)
{
    const long long x = std::llround(a);
    return b == 0 ? 0 : int(x % b);
}

} // namespace

int DesignHistory::ringSize() const
{
    // A history used before start-up set its size still works as the ring of 7.
    const double n = MaxDesignsSaved.isEmpty() ? 7 : MaxDesignsSaved.toDouble();
    if (!(n >= 1))
        return 1;
    return n > double(kSlots) ? int(kSlots) : int(n);
}

void DesignHistory::record(DesignState &s)
{
    const int slot = mod(CurrentNumber.toDouble() + 1, ringSize());
    CurrentNumber = Variant::integer(std::int16_t(slot));
    designNumber = CurrentNumber;
    auto &row = PHistory[std::size_t(slot)];
    const ParameterVector P = s.AssignPArray();
    for (s.i = 0; s.i < kCopied; s.i += 1)
        row[std::size_t(s.i)] = P[std::size_t(s.i)];
}

bool DesignHistory::recallPrevious(DesignState &s, bool nextDesignButtonShowing)
{
    double slot = designNumber.toDouble() - 1;
    if (slot < 0)
        slot = ringSize() - 1;
    designNumber = Variant::integer(std::int16_t(slot));
    s.i = 0;
    const auto &row = PHistory[std::size_t(slot)];
    if (!nextDesignButtonShowing && row[0] > Variant(0.0)) {
        ParameterVector P = s.AssignPArray();
        for (s.i = 0; s.i < kCopied; s.i += 1)
            P[std::size_t(s.i)] = row[std::size_t(s.i)];
        s.ReassignVariables(P);
        return true;
    }
    designNumber = Variant::integer(std::int16_t(mod(slot + 1, ringSize())));
    return false;
}
