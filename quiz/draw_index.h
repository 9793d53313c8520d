#pragma once
#include "platform/core/random.h"

#include <algorithm>

// Int(n * Rnd) + 1: an index from 1 to n, the way the quiz draws a word. With
// n = 0 it is 1, a slot that holds "" or a word of an earlier list, and never
// a counted entry.
inline int drawIndex(int n, Random &random)
{
    const int index = int(n * random.next()) + 1;
    return std::min(index, std::max(n, 1));
}
