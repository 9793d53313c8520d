#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// A value without a fixed type, as every design parameter and most program
// values are. Its subtype decides how it is written to a design file; numbers
// of different subtypes meet in arithmetic at the wider of the two.
class Variant
{
public:
    enum class Type { Empty, Boolean, Integer, Single, Double, String };

    Variant() = default; // Empty
    Variant(double d) : m_type(Type::Double), m_num(d) {}

    static Variant boolean(bool b);
    static Variant integer(std::int16_t n);
    static Variant single(float f);
    static Variant dbl(double d) { return Variant(d); }
    static Variant string(std::string s);

    Type type() const { return m_type; }
    bool isEmpty() const { return m_type == Type::Empty; }
    bool isNumeric() const { return m_type != Type::String; }

    // Empty reads as 0 (or "" as text), True as -1; a string as the number it spells, or 0.
    double toDouble() const;
    operator double() const { return toDouble(); }
    bool isTrue() const { return toDouble() != 0.0; }
    const std::string &str() const { return m_str; }

    // The text form of a design file line: " 1.5 ", "-.25 ", " 1E+15 ", "True", "".
    std::string toText() const;
    // Reads one value as written by toText() or by hand: numbers with or without
    // a 0 before the point and with or without an exponent, True, False, an
    // empty text. Anything else comes back as a String.
    static Variant fromText(std::string_view text);

    friend Variant operator+(const Variant &a, const Variant &b);
    friend Variant operator-(const Variant &a, const Variant &b);
    friend Variant operator*(const Variant &a, const Variant &b);
    friend Variant operator/(const Variant &a, const Variant &b);
    friend Variant operator-(const Variant &a);

    // Numeric comparison (Empty is 0); two strings compare as text.
    friend bool operator==(const Variant &a, const Variant &b);
    friend bool operator!=(const Variant &a, const Variant &b) { return !(a == b); }
    friend bool operator<(const Variant &a, const Variant &b);
    friend bool operator>(const Variant &a, const Variant &b) { return b < a; }
    friend bool operator<=(const Variant &a, const Variant &b) { return !(b < a); }
    friend bool operator>=(const Variant &a, const Variant &b) { return !(a < b); }

    // Same subtype and same value: what a faithful copy keeps.
    bool identical(const Variant &other) const;

private:
    Type m_type = Type::Empty;
    double m_num = 0.0; // Boolean -1/0, Integer and Single are held exactly here
    std::string m_str;
};
