#include "platform/image_surface.h"

#include <gtest/gtest.h>

namespace {
// Device pixel columns where inked runs of a row begin.
std::vector<int> runStarts(const QImage &img, int row, QRgb back)
{
    std::vector<int> starts;
    for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, row) != back && (x == 0 || img.pixel(x - 1, row) == back))
            starts.push_back(x);
    return starts;
}

bool anyOdd(const std::vector<int> &v)
{
    return std::any_of(v.begin(), v.end(), [](int x) { return x % 2 != 0; });
}
} // namespace

// On a screen with two device pixels to the logical pixel the layout stays
// in twips and logical pixels, and the image has the device pixels.
TEST(ScaledSurface, AtAPixelRatioOfTwoTheImageHasTwiceTheLogicalSizeAndTheSameTwips)
{
    ImageSurface s(QSize(200, 100), 15.0, 2.0);
    EXPECT_EQ(s.size(), QSize(200, 100));
    EXPECT_EQ(s.scaleWidth(), 3000);
    EXPECT_EQ(s.scaleHeight(), 1500);
    EXPECT_EQ(s.image().size(), QSize(400, 200));
    EXPECT_EQ(s.image().devicePixelRatio(), 2.0);

    s.resize(QSize(300, 50));
    EXPECT_EQ(s.image().size(), QSize(600, 100));
    EXPECT_EQ(s.scaleWidth(), 4500);
}

TEST(ScaledSurface, ABoxCoversTheSamePlaceInDevicePixels)
{
    ImageSurface s(QSize(200, 100), 15.0, 2.0);
    s.backColor = {0, 0, 0};
    s.cls();
    s.foreColor = {255, 0, 0};
    s.box(150, 300, 450, 600, true); // logical pixels (10, 20) to (30, 40)
    const QImage &img = s.image();
    EXPECT_EQ(img.pixel(20, 40), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(61, 81), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(19, 40), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(62, 82), qRgb(0, 0, 0));
}

TEST(ScaledSurface, CirclesAreDrawnAtDevicePixelsNotEnlarged)
{
    // An enlarged picture has every edge on an even device pixel; a circle
    // drawn at device pixels steps by single ones.
    ImageSurface s(QSize(200, 200), 15.0, 2.0);
    s.backColor = {0, 0, 0};
    s.cls();
    s.foreColor = {255, 255, 255};
    s.circle(1500, 1500, 1200);
    std::vector<int> starts;
    for (int row = 0; row < s.image().height(); ++row)
        for (int x : runStarts(s.image(), row, qRgb(0, 0, 0)))
            starts.push_back(x);
    ASSERT_FALSE(starts.empty());
    EXPECT_TRUE(anyOdd(starts));
}

TEST(ScaledSurface, AOneColourSurfaceHoldsNoImageUntilSomethingIsDrawn)
{
    ImageSurface s(QSize(1920, 1080), 15.0, 1.0);
    s.backColor = {128, 128, 255};
    s.cls();
    s.resize(QSize(1910, 1070));
    EXPECT_TRUE(s.isSolid());
    EXPECT_EQ(s.solidColour(), QColor(128, 128, 255));
    s.line(0, 0, 1500, 1500);
    EXPECT_FALSE(s.isSolid());
    s.cls();
    EXPECT_TRUE(s.isSolid());
    // Asked for, the image shows the colour.
    EXPECT_EQ(s.image().pixel(5, 5), qRgb(128, 128, 255));
}

TEST(ScaledSurface, ANewPixelRatioKeepsWhatWasDrawn)
{
    ImageSurface s(QSize(100, 100), 15.0, 1.0);
    s.backColor = {0, 0, 0};
    s.cls();
    s.foreColor = {0, 255, 0};
    s.box(300, 300, 600, 600, true); // logical (20, 20) to (40, 40)
    s.setDevicePixelRatio(2.0);
    EXPECT_EQ(s.image().size(), QSize(200, 200));
    EXPECT_EQ(s.image().pixel(60, 60), qRgb(0, 255, 0));
    EXPECT_EQ(s.image().pixel(10, 10), qRgb(0, 0, 0));
}
