#pragma once
#include <string>

// A colour, each channel 0 to 255.
struct Rgb
{
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb &a, const Rgb &b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
    friend bool operator!=(const Rgb &a, const Rgb &b) { return !(a == b); }
};

class Surface;

// Told of every primitive after a surface has drawn it, with the surface's
// colours and pen as they were for it (text is not reported). The design
// engine follows what reaches the screen through one of these.
class SurfaceWatcher
{
public:
    virtual ~SurfaceWatcher() = default;
    virtual void cleared(const Surface &surface, Rgb colour) = 0;
    // Cleared to `colour`, which the screen has shown alone all along: what
    // was drawn before never reached it (Surface::clsUnseen).
    virtual void clearedUnseen(const Surface &surface, Rgb colour) = 0;
    // In foreColor, drawWidth pixels wide.
    virtual void lineDrawn(const Surface &surface, double x1, double y1, double x2, double y2) = 0;
    // Filled with foreColor, or an outline in foreColor.
    virtual void boxDrawn(const Surface &surface, double x1, double y1, double x2, double y2, bool filled) = 0;
    // Outline in foreColor; the inside in fillColor when fillStyle is 0.
    virtual void ellipseDrawn(const Surface &surface, double cx, double cy, double rx, double ry) = 0;
};

// A drawing surface that keeps what was drawn until Cls. Positions and sizes
// are twips, x rightward and y downward from the top-left corner; pen widths
// are pixels. This class keeps the drawing state (colours, pen, current
// position) and turns each operation into one call of a backend primitive; the
// backends decide how to put it on an image, into an SVG file or nowhere.
// Nothing here fails: values that cannot be drawn (NaN) draw nothing.
class Surface
{
public:
    virtual ~Surface() = default;

    // Client size in twips.
    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;
    // Twips in one pixel of the pen (drawWidth): 15 on a 96 DPI screen.
    virtual double twipsPerPixel() const { return 15.0; }

    Rgb backColor{255, 255, 255};
    Rgb foreColor{0, 0, 0};
    Rgb fillColor{0, 0, 0};
    int fillStyle = 1;   // 0 solid, 1 transparent
    int drawWidth = 1;   // pixels
    double currentX = 0; // twips
    double currentY = 0;
    // Told of each primitive drawn; not owned. Null: nobody watches.
    SurfaceWatcher *watcher = nullptr;

    // Fill with backColor; the current position goes to (0, 0).
    void cls();
    // The same, for a drawing kept off the screen, which showed backColor
    // alone meanwhile: to the watcher, nothing drawn before was ever seen.
    void clsUnseen();
    // A line from (x1, y1) to (x2, y2) in foreColor; the current position goes to (x2, y2).
    void line(double x1, double y1, double x2, double y2);
    // A line from the current position.
    void lineTo(double x2, double y2) { line(currentX, currentY, x2, y2); }
    // A box outline, or a box filled with foreColor, on two opposite corners.
    void box(double x1, double y1, double x2, double y2, bool filled);
    // A circle with its aspect (vertical over horizontal). The radius is the
    // larger semi-axis: below 1 the horizontal radius is r and the vertical
    // r * aspect, above 1 the vertical r and the horizontal r / aspect. A
    // negative aspect or radius counts by its size; 0 gives a flat horizontal
    // segment. Outline in foreColor, inside in fillColor when fillStyle is 0.
    // The current position goes to the centre.
    void circle(double x, double y, double radius, double aspect = 1.0);
    // Text at the current position; then to the start of the next line, or,
    // with newline false, to the end of the text.
    void print(const std::string &utf8, bool newline = true);

    // Font for print(): family name and size in points.
    virtual void setFont(const std::string &family, double pointSize);

protected:
    // Backend primitives, in twips, with finite values only.
    virtual void drawClear(Rgb colour) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void drawBox(double x1, double y1, double x2, double y2, bool filled) = 0;
    virtual void drawEllipse(double cx, double cy, double rx, double ry) = 0;
    // Draws the text with its top-left corner at (x, y) in foreColor and gives
    // back its width and its line height, in twips.
    virtual void drawText(double x, double y, const std::string &utf8, double &width, double &lineHeight) = 0;

    std::string m_fontFamily = "Sans Serif";
    double m_fontSize = 8.25;

private:
    // cls (seen: on the screen) or clsUnseen.
    void clear(bool seen);
};

// Radii of a circle with an aspect, by the rule of Surface::circle.
void circleRadii(double radius, double aspect, double &rx, double &ry);
