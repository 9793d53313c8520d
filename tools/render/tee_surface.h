#pragma once
#include "platform/core/surface.h"

#include <string>
#include <vector>

// One surface that draws on several at once (a PNG image and an SVG file
// from one run of the engine). A backend's primitives are protected in
// Surface, so each target is a Tapped<Backend>, which opens them to the tee.
class TeeTarget
{
public:
    virtual ~TeeTarget() = default;
    // The target's drawing state, which the tee sets before each primitive.
    virtual Surface &surface() = 0;
    virtual void clear(Rgb colour) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    virtual void box(double x1, double y1, double x2, double y2, bool filled) = 0;
    virtual void ellipse(double cx, double cy, double rx, double ry) = 0;
    virtual void text(double x, double y, const std::string &utf8, double &width, double &lineHeight) = 0;
};

// A backend that a TeeSurface can drive; constructed like the backend itself.
template <class Backend>
class Tapped final : public Backend, public TeeTarget
{
public:
    using Backend::Backend;
    Surface &surface() override { return *this; }
    void clear(Rgb colour) override { this->drawClear(colour); }
    void line(double x1, double y1, double x2, double y2) override { this->drawLine(x1, y1, x2, y2); }
    void box(double x1, double y1, double x2, double y2, bool filled) override { this->drawBox(x1, y1, x2, y2, filled); }
    void ellipse(double cx, double cy, double rx, double ry) override { this->drawEllipse(cx, cy, rx, ry); }
    void text(double x, double y, const std::string &utf8, double &width, double &lineHeight) override
    {
        this->drawText(x, y, utf8, width, lineHeight);
    }
};

// Hands every primitive, with the same coordinates, to each target in the
// order they were added, after copying this surface's colours, fill style,
// pen and position into the target. Text is measured by the first target.
// All targets should have the size given here.
class TeeSurface final : public Surface
{
public:
    TeeSurface(double widthTwips, double heightTwips) : m_width(widthTwips), m_height(heightTwips) {}

    void addTarget(TeeTarget &target);

    double scaleWidth() const override { return m_width; }
    double scaleHeight() const override { return m_height; }
    void setFont(const std::string &family, double pointSize) override;

protected:
    void drawClear(Rgb colour) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawBox(double x1, double y1, double x2, double y2, bool filled) override;
    void drawEllipse(double cx, double cy, double rx, double ry) override;
    void drawText(double x, double y, const std::string &utf8, double &width, double &lineHeight) override;

private:
    void sync(Surface &target) const;

    double m_width;
    double m_height;
    std::vector<TeeTarget *> m_targets;
};
