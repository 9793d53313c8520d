#include "platform/core/variant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Rank of a numeric subtype in promotion: Empty and Boolean meet as Integer.
int rank(Variant::Type t)
{
    switch (t) {
    case Variant::Type::Empty:
    case Variant::Type::Boolean:
    case Variant::Type::Integer:
        return 0;
    case Variant::Type::Single:
        return 1;
    default:
        return 2;
    }
}

// Build the arithmetic result at the given rank. An Integer that leaves the
// 16-bit range, or a Single that overflows, widens to Double instead of failing.
Variant atRank(int r, double v)
{
    if (r == 0) {
        if (std::nearbyint(v) == v && v >= -32768.0 && v <= 32767.0)
            return Variant::integer(std::int16_t(v));
        return Variant::dbl(v);
    }
    if (r == 1 && std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max())
        return Variant::single(float(v));
    return Variant::dbl(v);
}

int resultRank(const Variant &a, const Variant &b) { return std::max(rank(a.type()), rank(b.type())); }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

// Whether a number literal that does not fit a double is too large rather
// than too small: the decimal exponent of its first significant digit, from
// where that digit stands and from the exponent, is 0 or more. The exponent
// saturates, so a hundred digits of it cost nothing.
bool beyondOne(std::string_view clean)
{
    const size_t ePos = clean.find('e');
    const std::string_view mantissa = clean.substr(0, ePos);
    long long exponent = 0;
    if (ePos != std::string_view::npos) {
        size_t k = ePos + 1;
        const bool negative = k < clean.size() && clean[k] == '-';
        if (k < clean.size() && (clean[k] == '-' || clean[k] == '+'))
            ++k;
        for (; k < clean.size(); ++k)
            exponent = std::min(exponent * 10 + (clean[k] - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    long long position = 0; // decimal exponent of the digit at k
    for (size_t k = 0; k < mantissa.size(); ++k) {
        const char c = mantissa[k];
        if (c < '0' || c > '9')
            continue;
        position = k < point ? (long long)(point - k) - 1 : -(long long)(k - point);
        if (c != '0')
            return position + exponent >= 0;
    }
    return false; // all zeros: nothing to overflow
}

// Parses a whole number literal: optional sign, digits, optional point and
// fraction, optional exponent (E or D). Returns false on anything else.
bool parseNumber(std::string_view s, double &out, bool &whole)
{
    std::string clean;
    size_t k = 0;
    if (k < s.size() && (s[k] == '+' || s[k] == '-'))
        clean += s[k++];
    size_t digits = 0;
    whole = true;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])))
        clean += s[k++], ++digits;
    if (k < s.size() && s[k] == '.') {
        whole = false;
        clean += s[k++];
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])))
            clean += s[k++], ++digits;
    }
    if (digits == 0)
        return false;
    if (k < s.size() && (s[k] == 'e' || s[k] == 'E' || s[k] == 'd' || s[k] == 'D')) {
        whole = false;
        clean += 'e';
        ++k;
        if (k < s.size() && (s[k] == '+' || s[k] == '-'))
            clean += s[k++];
        size_t expDigits = 0;
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])))
            clean += s[k++], ++expDigits;
        if (expDigits == 0)
            return false;
    }
    if (k != s.size())
        return false;
    const char *begin = clean.data() + (clean[0] == '+' ? 1 : 0);
    auto [ptr, ec] = std::from_chars(begin, clean.data() + clean.size(), out);
    if (ec == std::errc::result_out_of_range) {
        // Overflow saturates to the largest double, underflow to zero.
        const bool negative = clean[0] == '-';
        const bool huge = beyondOne(clean);
        out = !huge ? 0.0 : (negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max());
        return true;
    }
    return ec == std::errc() && ptr == clean.data() + clean.size();
}

} // namespace

Variant Variant::boolean(bool b)
{
    Variant v;
    v.m_type = Type::Boolean;
    v.m_num = b ? -1.0 : 0.0;
    return v;
}

Variant Variant::integer(std::int16_t n)
{
    Variant v;
    v.m_type = Type::Integer;
    v.m_num = n;
    return v;
}

Variant Variant::single(float f)
{
    Variant v;
    v.m_type = Type::Single;
    v.m_num = f;
    return v;
}

Variant Variant::string(std::string s)
{
    Variant v;
    v.m_type = Type::String;
    v.m_str = std::move(s);
    return v;
}

double Variant::toDouble() const
{
    if (m_type != Type::String)
        return m_num;
    double d = 0.0;
    bool whole = false;
    return parseNumber(trim(m_str), d, whole) ? d : 0.0;
}

bool Variant::identical(const Variant &other) const
{
    if (m_type != other.m_type)
        return false;
    if (m_type == Type::String)
        return m_str == other.m_str;
    return m_num == other.m_num || (std::isnan(m_num) && std::isnan(other.m_num));
}

Variant operator+(const Variant &a, const Variant &b) { return atRank(resultRank(a, b), a.toDouble() + b.toDouble()); }
Variant operator-(const Variant &a, const Variant &b) { return atRank(resultRank(a, b), a.toDouble() - b.toDouble()); }
Variant operator*(const Variant &a, const Variant &b) { return atRank(resultRank(a, b), a.toDouble() * b.toDouble()); }
Variant operator-(const Variant &a) { return atRank(rank(a.type()), -a.toDouble()); }

Variant operator/(const Variant &a, const Variant &b)
{
    // Division gives a Single when neither side is a Double, otherwise a Double.
    const double q = a.toDouble() / b.toDouble();
    return resultRank(a, b) <= 1 ? atRank(1, q) : Variant::dbl(q);
}

bool operator==(const Variant &a, const Variant &b)
{
    if (a.type() == Variant::Type::String && b.type() == Variant::Type::String)
        return a.str() == b.str();
    return a.toDouble() == b.toDouble();
}

bool operator<(const Variant &a, const Variant &b)
{
    if (a.type() == Variant::Type::String && b.type() == Variant::Type::String)
        return a.str() < b.str();
    return a.toDouble() < b.toDouble();
}

namespace {

// Text of a number as the run time prints it, without the sign space and the
// trailing space: "1.5", ".25", "-3", "1E+15". significant is 15 for Doubles;
// an exact Single takes the fewest digits (up to 9) that read back the same.
std::string formatNumber(double value, int significant, bool exact)
{
    if (std::isnan(value))
        return "0";
    if (std::isinf(value))
        value = value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    if (value == 0.0)
        return "0";

    // Digits and decimal exponent of the value, rounded to the first precision
    // that is enough: `significant` digits, or for an exact Single the fewest
    // digits (up to 9) that read back as the same float.
    char buf[64];
    int precision = significant;
    if (exact) {
        for (precision = 1; precision <= 9; ++precision) {
            std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
            if (float(std::strtod(buf, nullptr)) == float(value))
                break;
        }
        precision = std::min(precision, 9);
    }
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);

    std::string text(buf);
    const bool negative = text[0] == '-';
    if (negative)
        text.erase(0, 1);
    const size_t ePos = text.find('e');
    const int exponent = std::atoi(text.c_str() + ePos + 1);
    std::string digits;
    for (size_t k = 0; k < ePos; ++k)
        if (std::isdigit(static_cast<unsigned char>(text[k])))
            digits += text[k];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    const int limit = std::max(significant, int(digits.size()));
    if (exponent >= limit || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        char expText[16];
        std::snprintf(expText, sizeof expText, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += expText;
    } else if (exponent >= 0) {
        std::string intPart = digits.substr(0, std::min<size_t>(digits.size(), size_t(exponent) + 1));
        intPart.append(size_t(exponent) + 1 - intPart.size(), '0');
        out += intPart;
        if (digits.size() > size_t(exponent) + 1)
            out += "." + digits.substr(size_t(exponent) + 1);
    } else {
        out += "." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    return out;
}

} // namespace

std::string Variant::toText() const
{
    switch (m_type) {
    case Type::Empty:
        return "";
    case Type::Boolean:
        return m_num != 0.0 ? "True" : "False";
    case Type::String:
        return m_str;
    default:
        break;
    }
    const std::string digits = m_type == Type::Integer ? std::to_string(int(m_num))
                               : m_type == Type::Single ? formatNumber(m_num, 7, true)
                                                        : formatNumber(m_num, 15, false);
    if (digits[0] == '-')
        return digits + " ";
    return " " + digits + " ";
}

Variant Variant::fromText(std::string_view text)
{
    const std::string_view s = trim(text);
    if (s.empty())
        return Variant();
    if (equalsNoCase(s, "True") || equalsNoCase(s, "#TRUE#"))
        return boolean(true);
    if (equalsNoCase(s, "False") || equalsNoCase(s, "#FALSE#"))
        return boolean(false);
    double d = 0.0;
    bool whole = false;
    if (!parseNumber(s, d, whole))
        return string(std::string(s));
    if (whole && d >= -32768.0 && d <= 32767.0)
        return integer(std::int16_t(d));
    return dbl(d);
}
