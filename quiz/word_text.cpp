/*
 * Converts the bytes of a word list to code points and back, and derives what is shown or compared
 * from the decoded words. readWordList() tries decodeUtf8() on each value; at the first failure it
 * turns the earlier values back into bytes with encodeUtf8() and reads them, and all that follow,
 * with decodeWindows1252(). The functions keep no state between calls.
 */
#include "quiz/quiz.h"

#include <QChar>

namespace {
// Windows-1252 bytes 0x80 to 0x9F. The five bytes the code page leaves
// undefined keep their own value as a C1 control, so no byte is ever lost.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

// On false, `out` holds the letters decoded before the bad byte, so it must not be used as the
// word.
bool decodeUtf8(const std::string &bytes, std::u32string &out)
{
    out.clear();
    out.reserve(bytes.size());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += char32_t(b);
            ++i;
            continue;
        }
        int extra;
        char32_t cp, min;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            return false; // continuation byte without a lead, C0/C1 overlong lead, or F5..FF
        }
        // n - i counts the lead byte too: E2 with one byte after it gives 2 <= 2 and fails. This
        // keeps the loop below inside `bytes`.
        if (n - i <= size_t(extra))
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            // Six bits from each byte: C3 A4 gives (0x03 << 6) | 0x24 = 0xE4, "ä".
            cp = (cp << 6) | (c & 0x3F);
        }
        // `min` refuses overlong forms: E0 80 AF gives 0x2F, below 0x800. So each text has one
        // encoding, which readWordList() relies on to get its bytes back.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        out += cp;
        i += size_t(extra) + 1;
    }
    return true;
}

// Cannot fail: each byte gives one code point, 0x80 becoming U+20AC and 0xE4 staying U+00E4.
std::u32string decodeWindows1252(const std::string &bytes)
{
    std::u32string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        out += (b >= 0x80 && b < 0xA0) ? char32_t(kCp1252High[b - 0x80]) : char32_t(b);
    }
    return out;
}

// Expects code points as decodeUtf8() gives them; nothing is checked here.
std::string encodeUtf8(const std::u32string &text)
{
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// `p` counts from 1: "cat" with 2 gives "c_t". A place outside the word gives it back whole.
std::u32string blanked(const std::u32string &w, int p)
{
    const int n = int(w.size());
    if (p < 1 || p > n)
        return w;
    return w.substr(0, size_t(p - 1)) + U'_' + w.substr(size_t(p));
}

std::u32string lowerChars(std::u32string s)
{
    for (char32_t &c : s)
        c = QChar::toLower(c);
    return s;
}

// Trims plain spaces only, so a tab at either end stays.
QString converttolowercase(const QString &text)
{
    std::u32string s = lowerChars(text.toStdU32String());
    const size_t first = s.find_first_not_of(U' ');
    if (first == std::u32string::npos)
        return QString();
    const size_t last = s.find_last_not_of(U' ');
    return QString::fromStdU32String(s.substr(first, last - first + 1));
}

// The second test must follow the first, as 25 letters pass both: 17 gives 36, 18 gives 24, 25
// gives 18.
int wordFontSize(int longestword)
{
    int size = 36;
    if (longestword > 17)
        size = 24;
    if (longestword > 24)
        size = 18;
    return size;
}
