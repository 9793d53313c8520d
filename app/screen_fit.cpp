#include "app/screen_fit.h"

#include "platform/twips.h"

#include <QFont>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {
// The size the layout was made for: a window of this many twips shows it as it is.
constexpr double kDesignedWidth = 10380;
constexpr double kDesignedHeight = 8535;
// The height a smaller window is given as: the answer shown ("Sorry!") then
// comes below the counters, which it would cross at the designed height.
constexpr double kFittedHeight = 9750;

const char *const kDesignedPoints = "quillmereDesignedPoints";

double fitOf(const QWidget *w)
{
    const double fit = w->window()->property(kTwipsFitProperty).toDouble();
    return fit > 0 && fit < 1 ? fit : 1;
}

void scaleFont(QWidget *w, double fit)
{
    QVariant designed = w->property(kDesignedPoints);
    if (!designed.isValid()) {
        if (w->font().pointSizeF() <= 0)
            return;
        designed = w->font().pointSizeF();
        w->setProperty(kDesignedPoints, designed);
    }
    QFont f = w->font();
    f.setPointSizeF(designed.toDouble() * fit);
    w->setFont(f);
}
} // namespace

double screenFit(double widthTwips, double heightTwips)
{
    if (widthTwips >= kDesignedWidth && heightTwips >= kDesignedHeight)
        return 1;
    return std::clamp(std::min(widthTwips / kDesignedWidth, heightTwips / kFittedHeight), 0.2, 1.0);
}

void applyScreenFit(QWidget *window, double fit)
{
    if (fitOf(window) == fit)
        return;
    window->setProperty(kTwipsFitProperty, fit);
    // Only the controls the window's table placed; the parts that place
    // themselves (the whole-word panel, the marks) follow the window's twips.
    for (QWidget *w : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->property("twipsWidth").isValid())
            placeTwips(w, leftTwips(w), topTwips(w), w->property("twipsWidth").toDouble(),
                       w->property("twipsHeight").toDouble());
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->testAttribute(Qt::WA_SetFont))
            scaleFont(w, fit);
}

void setFittedPointSize(QWidget *control, double points)
{
    control->setProperty(kDesignedPoints, points);
    QFont f = control->font();
    f.setPointSizeF(points * fitOf(control));
    control->setFont(f);
}
