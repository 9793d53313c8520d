#include "platform/dirty_tiles.h"
#include "platform/form_window.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPixmap>
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
class PlainWindow : public FormWindow
{
protected:
    bool keyPreview(QKeyEvent *) override { return false; }
};

// Counts its paints and keeps what they covered.
class CountingWindow : public PlainWindow
{
public:
    int paints = 0;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        painted += event->region();
        PlainWindow::paintEvent(event);
    }
};

// A window with one button whose key preview counts the keys and, when told,
// takes the keyboard for the window itself (as a key that starts a design does).
class PreviewingWindow : public FormWindow
{
public:
    PreviewingWindow()
    {
        button = new QPushButton(this);
        installKeyPreview();
    }
    QPushButton *button;
    int previews = 0;
    bool takesKeyboard = false;

protected:
    bool keyPreview(QKeyEvent *) override
    {
        ++previews;
        if (takesKeyboard)
            setFocus();
        return false;
    }
};

// Runs what is pending a few times: a timer due now fires in one of them.
void runPending()
{
    for (int k = 0; k < 3; ++k)
        QApplication::processEvents();
}

// Runs the event loop until the window has been painted `count` times (a
// repaint timer wakes it), or a hundred wake-ups went by.
void waitForPaints(const CountingWindow &w, int count)
{
    for (int k = 0; k < 100 && w.paints < count; ++k)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
} // namespace

TEST(FormWindow, ManyStrokesWithinOneFrameAreOneRepaintThatCoversThemAll)
{
    ManualClock clock;
    CountingWindow w;
    w.setFrameClock(clock);
    w.resize(400, 300);
    w.show();
    runPending();
    clock.advance(1);
    const int before = w.paints;
    w.painted = QRegion();

    // Strokes all over the window, with the clock standing still: the first
    // batch is repainted as the drawing goes to sleep (no repaint for a
    // frame), the rest waits.
    auto strokes = [&](int from, int count) {
        QRegion drawn;
        for (int k = from; k < from + count; ++k) {
            const double x = (k * 37) % 390 * 15.0, y = (k * 53) % 290 * 15.0;
            w.surface().line(x, y, x + 90, y + 60);
            drawn += QRect(int(x / 15), int(y / 15), 7, 5);
        }
        return drawn;
    };
    const QRegion first = strokes(0, 500);
    w.presentDrawn();
    EXPECT_EQ(w.paints, before + 1);
    EXPECT_TRUE((first - w.painted).isEmpty()) << "every stroke of the first batch is on the screen";

    const QRegion second = strokes(500, 500);
    w.presentDrawn();
    runPending();
    EXPECT_EQ(w.paints, before + 1) << "no second repaint within the frame";
    EXPECT_TRUE(w.repaintPending()) << "what was drawn waits for the next frame, not lost";

    clock.advance(kDisplayFrameSeconds);
    const QRegion third = strokes(1000, 1);
    // The repaint's timer wakes the event loop a frame after the last one.
    waitForPaints(w, before + 2);
    EXPECT_EQ(w.paints, before + 2) << "the next frame brings one repaint";
    EXPECT_TRUE((second + third - w.painted).isEmpty()) << "of everything drawn since the last one";
    EXPECT_FALSE(w.repaintPending());

    // Drawing that never sleeps (no presentDrawn) is repainted all the same,
    // within a frame.
    clock.advance(kDisplayFrameSeconds);
    const QRegion fourth = strokes(1001, 10);
    waitForPaints(w, before + 3);
    EXPECT_EQ(w.paints, before + 3);
    EXPECT_TRUE((fourth - w.painted).isEmpty());
}

TEST(DirtyTiles, TheRegionCoversEveryRectangleAddedAndIsEmptiedByTaking)
{
    const std::vector<QRect> rects = {
        {0, 0, 1, 1},         // a corner pixel
        {63, 63, 2, 2},       // across four tiles
        {500, 10, 300, 1},    // a long line
        {1900, 1070, 20, 10}, // the last tile, partly outside the grid's whole tiles
        {-50, -50, 60, 60},   // partly outside the window
    };
    DirtyTiles tiles;
    tiles.resize(QSize(1920, 1080));
    EXPECT_TRUE(tiles.isEmpty());
    for (const QRect &r : rects)
        tiles.add(r);
    const QRegion region = tiles.take();
    for (const QRect &r : rects)
        EXPECT_TRUE((QRegion(r.intersected(QRect(0, 0, 1920, 1080))) - region).isEmpty()) << r.x() << "," << r.y();
    EXPECT_LE(region.rectCount(), 8) << "a run of tiles per row, not a rectangle per stroke";
    EXPECT_TRUE(tiles.isEmpty());
    EXPECT_TRUE(tiles.take().isEmpty());
}

TEST(DirtyTiles, RowsMarkedAlikeMakeOneRectangle)
{
    DirtyTiles tiles;
    tiles.resize(QSize(1920, 1080));
    tiles.add(QRect(100, 0, 10, 700));  // a vertical stroke
    tiles.add(QRect(900, 0, 200, 700)); // and a broad one beside it, as tall
    const QRegion region = tiles.take();
    EXPECT_EQ(region.rectCount(), 2);
    EXPECT_TRUE((QRegion(100, 0, 10, 700) + QRegion(900, 0, 200, 700) - region).isEmpty());
}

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

TEST(FormWindow, EveryKeyIsPreviewedOnceWhereverItIsTypedAndWhateverItsPreviewDoesWithTheFocus)
{
    struct Case
    {
        bool onButton;
        bool takesKeyboard;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        PreviewingWindow w;
        w.takesKeyboard = c.takesKeyboard;
        QWidget *target = c.onButton ? static_cast<QWidget *>(w.button) : &w;
        target->setFocus();
        // A letter, which a button does not take: it goes on to the window.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, QStringLiteral("r"));
        QApplication::sendEvent(target, &press);
        EXPECT_EQ(w.previews, 1) << "on the button " << c.onButton << ", keyboard taken " << c.takesKeyboard;
    }
}
