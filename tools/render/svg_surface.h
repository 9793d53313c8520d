#pragma once
#include "platform/core/surface.h"

#include <ostream>
#include <string>

// A drawing surface that writes an SVG document: every drawing operation
// becomes one element, in drawing order, with the coordinates exactly as the
// design engine computed them. The viewBox is in twips, so the numbers in the
// file are the engine's own; the width and height attributes give the picture
// its size in pixels (twipsPerPixel twips each). Pen widths, which the engine
// keeps in pixels, are written in twips.
//
// Elements go straight to the stream, so a long drawing costs no memory here.
// Output is the same bytes for the same drawing on every machine: numbers are
// written in their shortest exact decimal form, independent of the locale.
class SvgSurface : public Surface
{
public:
    SvgSurface(std::ostream &out, int widthPixels, int heightPixels, double twipsPerPixel = 15.0);
    ~SvgSurface() override;
    SvgSurface(const SvgSurface &) = delete;
    SvgSurface &operator=(const SvgSurface &) = delete;

    double scaleWidth() const override { return m_width * m_tpp; }
    double scaleHeight() const override { return m_height * m_tpp; }

    // Closes the document; nothing is written afterwards. Also done by the destructor.
    void finish();
    // Number of elements written so far.
    long long elements() const { return m_elements; }

    // "#rrggbb", each channel held to 0..255.
    static std::string colour(Rgb c);
    // Shortest decimal text that reads back as exactly this double; "0" for -0.
    static std::string number(double v);
    // Text with &, <, >, " escaped; control characters, which XML 1.0 does not allow, become '?'.
    static std::string escape(const std::string &utf8);

protected:
    void drawClear(Rgb colour) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawBox(double x1, double y1, double x2, double y2, bool filled) override;
    void drawEllipse(double cx, double cy, double rx, double ry) override;
    void drawText(double x, double y, const std::string &utf8, double &width, double &lineHeight) override;

private:
    std::string stroke() const;
    void putElement(const std::string &element);

    std::ostream &m_out;
    int m_width;
    int m_height;
    double m_tpp;
    long long m_elements = 0;
    bool m_finished = false;
};
