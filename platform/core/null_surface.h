#pragma once
#include "platform/core/surface.h"

// A surface of a given size (twips) that keeps its state and draws nothing:
// for running the design engine where only its numbers matter (the random
// design files of the render tool, benchmarks of the engine's own work).
class NullSurface final : public Surface
{
public:
    NullSurface(double widthTwips, double heightTwips) : m_width(widthTwips), m_height(heightTwips) {}

    double scaleWidth() const override { return m_width; }
    double scaleHeight() const override { return m_height; }

protected:
    void drawClear(Rgb) override {}
    void drawLine(double, double, double, double) override {}
    void drawBox(double, double, double, double, bool) override {}
    void drawEllipse(double, double, double, double) override {}
    void drawText(double, double, const std::string &, double &width, double &lineHeight) override
    {
        width = 0;
        lineHeight = 0;
    }

private:
    double m_width, m_height;
};
