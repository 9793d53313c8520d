/*
 * Draws shapes and text at twip coordinates and reads the pixels back to see where the ink fell
 * and where the current position went. The shared surface starts black with a red pen, so ink is
 * whatever is not black, and its bounding rectangle is compared with corners worked out at 15
 * twips to the pixel. Pen, fill and colour settings last from stroke to stroke. Two tests use
 * surfaces or coordinates of their own: one clips a bare segment, the other checks 600 seeded
 * random strokes against the rectangles passed to onDirty.
 */
#include "platform/image_surface.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>
#include <algorithm>

namespace {
// 200 x 100 pixels at 15 twips each: 3000 x 1500 twips.
class ImageSurfaceTest : public ::testing::Test
{
protected:
    ImageSurface s{QSize(200, 100), 15.0};

    void SetUp() override
    {
        s.backColor = {0, 0, 0};
        s.cls();
        s.foreColor = {255, 0, 0};
    }

    // Gives the smallest rectangle around the pixels that are not black, or an empty one when
    // there are none. It tells the outer bounds only: a filled box and its outline give the same
    // result.
    QRect inked() const
    {
        QRect r;
        for (int y = 0; y < s.image().height(); ++y)
            for (int x = 0; x < s.image().width(); ++x)
                if (s.image().pixel(x, y) != qRgb(0, 0, 0))
                    r |= QRect(x, y, 1, 1);
        return r;
    }
};
} // namespace

TEST_F(ImageSurfaceTest, FilledBoxCoversExactlyItsCorners)
{
    s.box(150, 300, 450, 600, true); // pixels (10, 20) to (30, 40)
    // A QRect made from two points includes both corners, so this one is 21 by 21 pixels: 150 / 15
    // = 10 up to 450 / 15 = 30 across.
    EXPECT_EQ(inked(), QRect(QPoint(10, 20), QPoint(30, 40)));
    EXPECT_EQ(s.currentX, 450);
    EXPECT_EQ(s.currentY, 600);
}

TEST_F(ImageSurfaceTest, FilledBoxWithCornersGivenBackwardsIsTheSameBox)
{
    s.box(450, 600, 150, 300, true);
    EXPECT_EQ(inked(), QRect(QPoint(10, 20), QPoint(30, 40)));
}

TEST_F(ImageSurfaceTest, BoxOutlineLeavesItsInsideUntouched)
{
    s.box(150, 300, 450, 600, false);
    EXPECT_EQ(inked(), QRect(QPoint(10, 20), QPoint(30, 40)));
    // The bounds alone would also pass for a filled box, so the pixel in the middle decides.
    EXPECT_EQ(s.image().pixel(20, 30), qRgb(0, 0, 0));
}

struct Aspect
{
    double aspect;
    int width, height; // of the inked area, in pixels, for radius 600 twips (40 px)
};

TEST_F(ImageSurfaceTest, CircleAspectSquashesTheShorterAxis)
{
    // A radius of 40 pixels spans 40 + 1 + 40 = 81. Below 1 the aspect shrinks the height (0.5: 20
    // + 1 + 20 = 41), above 1 the width; -0.5 gives what 0.5 gives, and 0 leaves a flat line.
    const Aspect cases[] = {{1.0, 81, 81}, {0.5, 81, 41}, {2.0, 41, 81}, {-0.5, 81, 41}, {0.0, 81, 1}};
    for (const auto &c : cases) {
        // Wipes the previous circle, whose ink would otherwise widen the bounds of the next.
        SetUp();
        s.circle(1500, 750, 600, c.aspect);
        const QRect r = inked();
        EXPECT_NEAR(r.width(), c.width, 2) << c.aspect;
        EXPECT_NEAR(r.height(), c.height, 2) << c.aspect;
        EXPECT_EQ(s.currentX, 1500);
    }
}

TEST_F(ImageSurfaceTest, SolidFillStyleFillsTheCircleWithFillColor)
{
    s.fillStyle = 0;
    s.fillColor = {0, 255, 0};
    s.circle(1500, 750, 600);
    EXPECT_EQ(s.image().pixel(100, 50), qRgb(0, 255, 0));
    s.fillStyle = 1;
    s.fillColor = {0, 0, 255};
    s.circle(1500, 750, 300);
    EXPECT_EQ(s.image().pixel(100, 50), qRgb(0, 255, 0));
}

TEST_F(ImageSurfaceTest, LineFromTheCurrentPositionEndsWhereItWasDrawnTo)
{
    s.currentX = 0;
    s.currentY = 0;
    s.lineTo(1500, 0);
    // Starts where the first line ended. Had that line not moved the position, this one would
    // slope from (0, 0) to pixel (100, 50) and miss pixel (100, 25).
    s.lineTo(1500, 750);
    EXPECT_EQ(s.image().pixel(50, 0), qRgb(255, 0, 0));
    EXPECT_EQ(s.image().pixel(100, 25), qRgb(255, 0, 0));
    EXPECT_EQ(s.currentX, 1500);
    EXPECT_EQ(s.currentY, 750);
}

TEST_F(ImageSurfaceTest, ClsFillsWithBackColorAndGoesHome)
{
    s.line(0, 0, 3000, 1500);
    s.backColor = {1, 2, 3};
    s.cls();
    EXPECT_EQ(s.image().pixel(100, 50), qRgb(1, 2, 3));
    EXPECT_EQ(s.currentX, 0);
    EXPECT_EQ(s.currentY, 0);
}

// How long these take is bench_surface's BM_AbsurdValues: huge shapes are
// clipped before they are drawn.
TEST_F(ImageSurfaceTest, ZeroNegativeHugeAndNaNValuesDrawWithoutErrorAndLeaveTheSurfaceAsItWas)
{
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const double values[] = {0, -1, -1e6, 1e7, 1e12, 1e300, -1e300, nan, inf, -inf};
    s.fillStyle = 0;
    for (double a : values) {
        for (double b : values) {
            // The pen width is a whole number: NaN and infinities have none.
            const double width = std::fmod(std::fabs(b), 40000);
            // fmod keeps the width under 40000, which fits an int: -1 gives 1, and infinity gives
            // NaN, which becomes 0 here because it cannot be converted.
            s.drawWidth = std::isfinite(width) ? int(width) : 0;
            s.line(a, b, -b, a);
            s.box(a, b, b, a, true);
            s.box(a, 0, 0, b, false);
            s.circle(a, b, a, b);
            s.circle(1500, 750, b, a);
            s.circle(-1e12 + 1500, 750, 1e12);
        }
    }
    // The surface is as big as before and draws an ordinary box where it belongs.
    EXPECT_EQ(s.image().size(), QSize(200, 100));
    s.backColor = {0, 0, 0};
    s.cls();
    s.drawWidth = 1;
    s.box(150, 300, 450, 600, true);
    EXPECT_EQ(inked(), QRect(QPoint(10, 20), QPoint(30, 40)));
}

TEST_F(ImageSurfaceTest, AHugeCircleThroughTheImageStillShowsItsEdge)
{
    // Across the image the edge is as good as straight: 750 twips above or below the centre it
    // bends away by 750 * 750 / (2 * 1e9), about 0.0003 twips, so the ink is a column near pixel
    // 100.
    s.circle(-1e9 + 1500, 750, 1e9); // its right edge runs down the middle
    const QRect r = inked();
    EXPECT_FALSE(r.isEmpty());
    EXPECT_NEAR(r.center().x(), 100, 3);
}

TEST_F(ImageSurfaceTest, PrintMovesToTheNextLineOrAfterTheText)
{
    s.setFont("Arial", 12);
    s.currentX = 50;
    s.currentY = 50;
    s.print(".", false);
    const double afterDot = s.currentX;
    EXPECT_GT(afterDot, 50);
    EXPECT_EQ(s.currentY, 50);
    s.print("Hello");
    EXPECT_EQ(s.currentX, 0);
    EXPECT_GT(s.currentY, 50 + 12 * 15); // a line of a 12-point font is more than 12 points
    EXPECT_FALSE(inked().isEmpty());
}

TEST_F(ImageSurfaceTest, AnImageReadBeforeMoreStrokesKeepsWhatItShowed)
{
    s.line(0, 150, 3000, 150); // pixel row 10
    const QImage before = s.image(); // a shallow copy, as a reader may keep
    // Both images share their pixels until one is written, so the surface must part from the copy
    // before it draws this.
    s.line(0, 750, 3000, 750);       // pixel row 50
    EXPECT_EQ(before.pixel(100, 10), qRgb(255, 0, 0));
    EXPECT_EQ(before.pixel(100, 50), qRgb(0, 0, 0));
    EXPECT_EQ(s.image().pixel(100, 50), qRgb(255, 0, 0));
}

TEST(ClipSegment, KeepsThePartInsideTheRectangle)
{
    double x1 = -100, y1 = 50, x2 = 300, y2 = 50;
    ASSERT_TRUE(clipSegment(x1, y1, x2, y2, QRectF(0, 0, 200, 100)));
    EXPECT_DOUBLE_EQ(x1, 0);
    EXPECT_DOUBLE_EQ(x2, 200);
    double a = -100, b = -100, c = -50, d = -10;
    EXPECT_FALSE(clipSegment(a, b, c, d, QRectF(0, 0, 200, 100)));
}

// The window copies to the screen only what the surface says it drew: every
// pixel a stroke changes must lie in the rectangles it reports, whatever
// the stroke (long diagonals and large outlines are reported piece by piece).
TEST(ImageSurfaceDirty, EveryPixelAStrokeChangesLiesInWhatItReports)
{
    constexpr int kW = 400, kH = 300;
    ImageSurface s(QSize(kW, kH), 15.0);
    std::vector<char> reported(std::size_t(kW) * kH);
    long reportedArea = 0;
    s.onDirty = [&](const QRect &r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                reported[std::size_t(y) * kW + std::size_t(x)] = 1;
    };
    std::mt19937 random(5);
    auto uniform = [&random](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    for (int k = 0; k < 600; ++k) {
        s.backColor = {0, 0, 0};
        s.cls();
        // Comes after cls so that only what the stroke itself reports is left marked.
        std::fill(reported.begin(), reported.end(), 0);
        s.foreColor = {255, 255, 255};
        s.fillStyle = 1;
        // As k also picks the shape by k % 3, lines get pens 1 and 4, circles 2 and 5, boxes 3 and
        // 6.
        s.drawWidth = 1 + k % 6;
        const double x = uniform(-1500, 7500), y = uniform(-1500, 6000);
        std::string what;
        switch (k % 3) {
        case 0:
            s.line(x, y, uniform(-3000, 9000), uniform(-3000, 7500));
            break;
        case 1: {
            // Drawing the logarithm evenly makes small circles as common as huge ones, from 2
            // pixels in radius to 4000.
            const double radius = std::exp(uniform(std::log(30.0), std::log(60000.0))), aspect = uniform(-1.2, 4);
            what = "radius " + std::to_string(radius) + " aspect " + std::to_string(aspect);
            s.circle(x, y, radius, aspect);
            break;
        }
        default: {
            const double x2 = uniform(-1500, 7500), y2 = uniform(-1500, 6000);
            what = "to " + std::to_string(x2) + "," + std::to_string(y2);
            s.box(x, y, x2, y2, false);
            break;
        }
        }
        const QImage &image = s.image();
        for (int py = 0; py < kH; ++py) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(py));
            for (int px = 0; px < kW; ++px) {
                if (qRed(row[px]) != 0) {
                    ASSERT_TRUE(reported[std::size_t(py) * kW + std::size_t(px)])
                        << "stroke " << k << " changed (" << px << ", " << py << ") unreported; at " << x << "," << y << " pen " << s.drawWidth << " " << what;
                }
            }
        }
        // Counts a pixel once per stroke however many pieces cover it. The limit below is 600 *
        // 120000 / 4 = 18 million, a mean of 30000 pixels a stroke.
        reportedArea += std::count(reported.begin(), reported.end(), 1);
    }
    // Pieces, not the whole rectangle around each stroke.
    EXPECT_LT(reportedArea, 600L * kW * kH / 4);
}
