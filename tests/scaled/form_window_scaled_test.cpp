/*
 * Checks a FormWindow on a display with two device pixels to each logical one: the layout keeps to
 * logical units, while the image behind it has the full resolution.
 */
#include "platform/form_window.h"

#include <QPixmap>
#include <gtest/gtest.h>

namespace {
class PlainWindow : public FormWindow
{
protected:
    bool keyPreview(QKeyEvent *) override { return false; }
};
} // namespace

TEST(ScaledWindow, KeepsItsLayoutInTwipsAndDrawsIntoAnImageOfDevicePixels)
{
    PlainWindow w;
    // The sizes below hold only at this ratio, so the test stops at once on any other.
    ASSERT_EQ(w.devicePixelRatioF(), 2.0);
    w.resize(300, 200);
    w.show();
    w.setBackColor(Rgb{0, 0, 0});
    EXPECT_EQ(w.twipsPerPixel(), 15.0);
    // 300 pixels at 15 twips each; the ratio doubles only the image, to 600 by 400.
    EXPECT_EQ(w.surface().scaleWidth(), 4500);
    EXPECT_EQ(w.surface().scaleHeight(), 3000);
    w.surface().foreColor = {255, 255, 255};
    w.surface().circle(2250, 1500, 1200);
    EXPECT_EQ(w.image().size(), QSize(600, 400));
    EXPECT_EQ(w.image().devicePixelRatio(), 2.0);
}

TEST(ScaledWindow, ShowsTheBackingImagePixelForPixel)
{
    PlainWindow w;
    w.resize(300, 200);
    w.setBackColor(Rgb{0, 0, 0});
    w.surface().foreColor = {255, 255, 255};
    w.surface().circle(2250, 1500, 1200);
    w.surface().foreColor = {255, 0, 0};
    w.surface().box(150, 150, 600, 450, true);
    const QImage shown = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage &drawn = w.image();
    // The loop takes its bounds from one image and reads both.
    ASSERT_EQ(shown.size(), drawn.size());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += shown.pixel(x, y) != drawn.pixel(x, y);
    EXPECT_EQ(differing, 0);
}
