#include "platform/form_window.h"

#include <QApplication>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {
class PlainWindow : public FormWindow
{
protected:
    bool keyPreview(QKeyEvent *) override { return false; }
};
} // namespace

TEST(FormWindow, AHiddenWindowGivesBackItsNativeWindowAndShowsWhatItHeldWhenShownAgain)
{
    PlainWindow w;
    w.resize(200, 100);
    w.setBackColor(Rgb{0, 0, 0});
    w.show();
    w.surface().foreColor = {255, 0, 0};
    w.surface().box(150, 150, 600, 450, true); // pixels 10..40, 10..30
    ASSERT_NE(w.windowHandle(), nullptr);

    w.hide();
    QApplication::processEvents();
    EXPECT_EQ(w.windowHandle(), nullptr);

    w.show();
    ASSERT_NE(w.windowHandle(), nullptr);
    const QImage shown = w.grab().toImage();
    EXPECT_EQ(shown.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(100, 50), qRgb(0, 0, 0));
}

TEST(FormWindow, AWindowShownAgainStraightAfterHidingKeepsItsNativeWindow)
{
    PlainWindow w;
    w.resize(200, 100);
    w.show();
    w.hide();
    w.show();
    QApplication::processEvents();
    EXPECT_NE(w.windowHandle(), nullptr);
    EXPECT_TRUE(w.isVisible());
}
