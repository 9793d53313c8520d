#include "tools/render/svg_surface.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

int channel(int v) { return std::clamp(v, 0, 255); }

// One point is 20 twips.
constexpr double kTwipsPerPoint = 20.0;

} // namespace

SvgSurface::SvgSurface(std::ostream &out, int widthPixels, int heightPixels, double twipsPerPixel)
    : m_out(out), m_width(std::max(widthPixels, 1)), m_height(std::max(heightPixels, 1)),
      m_tpp(twipsPerPixel > 0 ? twipsPerPixel : 15.0)
{
    m_out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << m_width << "\" height=\"" << m_height
          << "\" viewBox=\"0 0 " << number(scaleWidth()) << ' ' << number(scaleHeight())
          << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
}

SvgSurface::~SvgSurface() { finish(); }

void SvgSurface::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_out << "</svg>\n";
    m_out.flush();
}

std::string SvgSurface::colour(Rgb c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
    return text;
}

std::string SvgSurface::number(double v)
{
    if (v == 0)
        return "0";
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}

std::string SvgSurface::escape(const std::string &utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (ch == '&')
            out += "&amp;";
        else if (ch == '<')
            out += "&lt;";
        else if (ch == '>')
            out += "&gt;";
        else if (ch == '"')
            out += "&quot;";
        else if (c < 0x20 && ch != '\t' && ch != '\n' && ch != '\r')
            out += '?';
        else
            out += ch;
    }
    return out;
}

std::string SvgSurface::stroke() const
{
    // The engine's pen width is in pixels; the drawing is in twips.
    return " stroke=\"" + colour(foreColor) + "\" stroke-width=\"" + number(drawWidth * m_tpp) + '"';
}

void SvgSurface::putElement(const std::string &element)
{
    if (m_finished)
        return;
    m_out << element << '\n';
    ++m_elements;
}

void SvgSurface::drawClear(Rgb c)
{
    putElement("<rect x=\"0\" y=\"0\" width=\"" + number(scaleWidth()) + "\" height=\"" + number(scaleHeight())
         + "\" fill=\"" + colour(c) + "\"/>");
}

void SvgSurface::drawLine(double x1, double y1, double x2, double y2)
{
    putElement("<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) + "\" y2=\"" + number(y2)
         + '"' + stroke() + "/>");
}

void SvgSurface::drawBox(double x1, double y1, double x2, double y2, bool filled)
{
    // SVG wants the top-left corner and a size that is not negative.
    // A filled box is filled and edged in the pen colour, as wide as the pen.
    const double left = std::min(x1, x2), top = std::min(y1, y2);
    putElement("<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" + number(std::fabs(x2 - x1))
         + "\" height=\"" + number(std::fabs(y2 - y1)) + "\" fill=\"" + (filled ? colour(foreColor) : "none") + '"'
         + stroke() + "/>");
}

void SvgSurface::drawEllipse(double cx, double cy, double rx, double ry)
{
    // The inside is filled only with a solid fill style, in the fill colour.
    putElement("<ellipse cx=\"" + number(cx) + "\" cy=\"" + number(cy) + "\" rx=\"" + number(rx) + "\" ry=\"" + number(ry)
         + "\" fill=\"" + (fillStyle == 0 ? colour(fillColor) : "none") + '"' + stroke() + "/>");
}

void SvgSurface::drawText(double x, double y, const std::string &utf8, double &width, double &lineHeight)
{
    const double size = (m_fontSize > 0 && m_fontSize < 500 ? m_fontSize : 8.25) * kTwipsPerPoint;
    // No font metrics here: an average glyph is about half as wide as the
    // font is high, and a line is 1.2 font heights.
    std::size_t glyphs = 0;
    for (const char ch : utf8)
        glyphs += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    width = 0.5 * size * double(glyphs);
    lineHeight = 1.2 * size;
    putElement("<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" font-family=\"" + escape(m_fontFamily)
         + "\" font-size=\"" + number(size) + "\" fill=\"" + colour(foreColor)
         + "\" dominant-baseline=\"text-before-edge\">" + escape(utf8) + "</text>");
}
