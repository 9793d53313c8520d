/*
 * Tallies characters, line ends and estimated pixel height for a document reader, with one call
 * that takes all or nothing and one that takes as many characters as fit, both adding to the same
 * totals.
 */
#include "platform/help/rtf_size_budget.h"

#include <algorithm>

namespace rtf {

namespace {
constexpr double kAssumedWidth = 600.0; // pixels
constexpr double kLineHeightEm = 1.5;

double emPixels(const TextSize &s) { return s.halfPoints / 2.0 * 96.0 / 72.0; }

// Estimated height of one character, as the share of a line it fills in a
// narrow window less the indents.
double charHeight(const TextSize &s)
{
    const double em = emPixels(s);
    // Indents wider than the assumed page would make the width zero or negative, so at least one
    // em stays.
    const double width = std::max(kAssumedWidth - s.indentTwips / 15.0, em);
    // 24 half points give an em of 16 pixels: 1.5 * 16 * 16 / 600 = 0.64 pixels.
    return kLineHeightEm * em * em / width;
}

double lineHeight(const TextSize &s) { return kLineHeightEm * emPixels(s) + s.spacingTwips / 15.0; }
} // namespace

bool SizeBudget::charge(std::size_t chars, std::size_t lines, const TextSize &size)
{
    const double height = double(chars) * charHeight(size) + double(lines) * lineHeight(size);
    if (m_chars + chars > m_limits.characters || m_lines + lines > m_limits.paragraphs
        || m_height + height > m_limits.heightPixels)
        return false;
    m_chars += chars;
    m_lines += lines;
    m_height += height;
    return true;
}

std::size_t SizeBudget::affordableChars(std::size_t wanted, const TextSize &size)
{
    const double each = charHeight(size);
    const std::size_t byHeight = std::size_t(std::max(0.0, (m_limits.heightPixels - m_height) / each));
    // Capping m_chars keeps the unsigned subtraction from wrapping.
    const std::size_t n =
        std::min({wanted, m_limits.characters - std::min(m_chars, m_limits.characters), byHeight});
    m_chars += n;
    m_height += double(n) * each;
    return n;
}

} // namespace rtf
