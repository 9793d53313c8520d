#pragma once
#include "platform/help/rtf_parser.h"

#include <cstddef>

namespace rtf {

// The size of the text about to be added: its font size in half points, and
// its paragraph's indents (left, right and first line together) and spacing
// (before and after together) in twips.
struct TextSize
{
    int halfPoints = 24;
    int indentTwips = 0;
    int spacingTwips = 0;
};

// Counts what a document reader adds against the Limits: characters, lines
// and an estimate of the laid-out height that errs on the tall side (a help
// window this narrow, lines 1.5 em high, characters 1 em wide), so that Qt's
// own layout never comes out taller, even in a window a few times narrower.
class SizeBudget
{
public:
    explicit SizeBudget(const Limits &limits) : m_limits(limits) {}

    // Counts `chars` characters and `lines` line ends of text of `size`;
    // false, counting nothing, when that would pass a limit.
    bool charge(std::size_t chars, std::size_t lines, const TextSize &size);
    // How many of `wanted` characters of text of `size` fit; they are counted.
    std::size_t affordableChars(std::size_t wanted, const TextSize &size);

private:
    const Limits m_limits;
    std::size_t m_chars = 0;
    std::size_t m_lines = 0;
    double m_height = 0.0; // pixels
};

} // namespace rtf
