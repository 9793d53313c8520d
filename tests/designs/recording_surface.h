#pragma once
#include "platform/core/surface.h"

#include <string>
#include <vector>

// A surface that draws nothing and remembers every primitive it was asked
// for, with the pen and colours in force at that moment.
class RecordingSurface : public Surface
{
public:
    enum class Kind { Clear, Line, Box, FilledBox, Ellipse, Text };
    struct Primitive
    {
        Kind kind;
        double x1, y1, x2, y2; // line ends, box corners, or ellipse centre (x1, y1) and radii (x2, y2)
        Rgb fore, fill, back;
        int drawWidth;
        int fillStyle;
        std::string text;
    };

    explicit RecordingSurface(double width = 15000, double height = 11000) : m_width(width), m_height(height) {}
    double scaleWidth() const override { return m_width; }
    double scaleHeight() const override { return m_height; }

    // The first kKeep primitives; `total` counts them all, so a test of a
    // runaway design cannot exhaust memory.
    static constexpr std::size_t kKeep = 200000;
    std::vector<Primitive> drawn;
    std::size_t total = 0;

    std::size_t count(Kind kind) const
    {
        std::size_t n = 0;
        for (const auto &p : drawn)
            n += p.kind == kind;
        return n;
    }
    std::vector<Primitive> only(Kind kind) const
    {
        std::vector<Primitive> out;
        for (const auto &p : drawn)
            if (p.kind == kind)
                out.push_back(p);
        return out;
    }

protected:
    void drawClear(Rgb colour) override { add(Kind::Clear, 0, 0, 0, 0).back = colour; }
    void drawLine(double x1, double y1, double x2, double y2) override { add(Kind::Line, x1, y1, x2, y2); }
    void drawBox(double x1, double y1, double x2, double y2, bool filled) override
    {
        add(filled ? Kind::FilledBox : Kind::Box, x1, y1, x2, y2);
    }
    void drawEllipse(double cx, double cy, double rx, double ry) override { add(Kind::Ellipse, cx, cy, rx, ry); }
    void drawText(double x, double y, const std::string &utf8, double &width, double &lineHeight) override
    {
        add(Kind::Text, x, y, 0, 0).text = utf8;
        width = 100.0 * double(utf8.size());
        lineHeight = 300;
    }

private:
    Primitive &add(Kind kind, double x1, double y1, double x2, double y2)
    {
        ++total;
        if (drawn.size() >= kKeep)
            return m_spare;
        drawn.push_back(Primitive{kind, x1, y1, x2, y2, foreColor, fillColor, backColor, drawWidth, fillStyle, {}});
        return drawn.back();
    }

    double m_width, m_height;
    Primitive m_spare{};
};
