/*
 * Runs whole designs on the main screen against the test clock and checks what starts them, what
 * ends them and what is on screen afterwards. A test first sets the eachYield hook, then answers a
 * question or clicks Command6. The hook runs between the drawing's steps, reads designSeconds()
 * and sends the mouse moves or keys that are due, the last of which ends the design. What the hook
 * saw is kept in local variables and checked after the click has returned.
 */
#include "app_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Drives the main screen through designs: what each yield does is scripted,
// and every yield moves the clock 10 ms on.
class DesignScreenTest : public AppTest
{
protected:
    Form1 *f = nullptr;

    void SetUp() override
    {
        // This click opens the main screen, so it has to come before existingMainScreen() is asked
        // for it.
        program->showIntro()->Command1->click();
        f = program->existingMainScreen();
        ASSERT_TRUE(f);
    }
    void answerRight()
    {
        // The quiz itself supplies the letter, so the answer is right whichever word was picked.
        f->questionPanel().Text1()->setText(program->quiz().missingLetterText());
        f->questionPanel().Command1()->click();
    }
    double designSeconds() const { return clock.now() - f->designView().design.starttime; }
    int visibleControls() const
    {
        int n = 0;
        // Direct children only: a widget nested inside another control is not counted on its own.
        for (QWidget *w : f->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            n += w->isVisible();
        return n;
    }
};
} // namespace

TEST_F(DesignScreenTest, RightAnswerDrawsADesignOverTheWholeWindowUntilTheMouseMoves)
{
    // Starts at -1, so the check for 0 also fails if the hook never got to count.
    int visibleWhileDrawing = -1;
    bool pointerHidden = false;
    QImage drawn;
    QRgb back = 0; // the design's background
    eachYield = [&] {
        // Late enough for a mouse move to end the design. Everything is recorded before
        // moveMouse(), because the end of the design brings the controls and the arrow pointer
        // back. After it doingdesign() is false, so the block is not entered again.
        if (designSeconds() > 2.76 && f->designView().doingdesign()) {
            visibleWhileDrawing = visibleControls();
            pointerHidden = f->cursor().shape() == Qt::BitmapCursor;
            drawn = f->image().copy();
            back =
                qRgb(int(f->designView().design.backred.toDouble()), int(f->designView().design.backgreen.toDouble()),
                     int(f->designView().design.backblue.toDouble()));
            moveMouse(f);
        }
    };
    answerRight();
    EXPECT_EQ(visibleWhileDrawing, 0);
    EXPECT_TRUE(pointerHidden);
    EXPECT_FALSE(drawn.isNull());
    // The design drew on the window: strokes, not only its clear.
    int drawnPixels = 0;
    // The mask drops the alpha byte, so 0xff102030 and 0x00102030 count as the same colour. A null
    // image has no rows and leaves the count at 0.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            drawnPixels += (drawn.pixel(x, y) & 0xffffff) != (back & 0xffffff);
    EXPECT_GT(drawnPixels, 100) << "a clear alone leaves none";
    // The mouse ended it and the next question is on screen.
    EXPECT_FALSE(f->designView().doingdesign());
    EXPECT_TRUE(program->quiz().awaitinganswer);
    EXPECT_TRUE(f->questionPanel().Text1()->isVisible());
    EXPECT_TRUE(f->questionPanel().Label2()->isVisible());
    EXPECT_EQ(f->questionPanel().Label12()->text(), "1");
    EXPECT_EQ(f->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DesignScreenTest, MouseBeforeTheMinimumTimeAndWhilePausedDoesNotEndTheDesign)
{
    double endedAt = -1;
    // The mouse moves on every yield, in three phases: too early, then late enough but paused,
    // then running again. The time is read before the move, so endedAt tells which phase let the
    // move through.
    eachYield = [&] {
        if (!f->designView().doingdesign())
            return;
        const double t = designSeconds();
        if (t < 2.7) {
            moveMouse(f);
        } else if (t < 3.5) {
            f->designView().renderer().setPaused(true);
            moveMouse(f);
        } else {
            f->designView().renderer().setPaused(false);
            moveMouse(f);
        }
        if (!f->designView().doingdesign())
            endedAt = t;
    };
    answerRight();
    // The first move after the pause ended it, not one before.
    EXPECT_GE(endedAt, 3.5);
    // Yields are 10 ms apart, so the first one of the last phase falls just past 3.5 s; 3.52
    // leaves room for one more.
    EXPECT_LT(endedAt, 3.52);
}

TEST_F(DesignScreenTest, SpaceEndsTheDesignOnlyAfterAFifthOfTheMinimumTime)
{
    double endedAt = -1;
    eachYield = [&] {
        if (!f->designView().doingdesign())
            return;
        const double t = designSeconds();
        // Space is pressed on every yield, so endedAt is the time of the first press that counted.
        // Had the earliest press worked, it would be near 0.
        typeKey(f, Qt::Key_Space, " ");
        if (!f->designView().doingdesign())
            endedAt = t;
    };
    answerRight();
    EXPECT_GT(endedAt, 0.55);
    EXPECT_LT(endedAt, 0.6);
    EXPECT_TRUE(program->quiz().awaitinganswer);
}

TEST_F(DesignScreenTest, JustDoTheNextDesignComesBackToItsButtonNotToAQuestion)
{
    // Qt reports a child as visible only while its window is shown, and the checks below rely on
    // isVisible().
    f->show();
    eachYield = [&] {
        // The hook stays set for both clicks; designSeconds() counts from the start of the design
        // then running.
        if (f->designView().doingdesign() && designSeconds() > 2.8)
            moveMouse(f);
    };
    buttonNamed(f, "Command6")->click();
    EXPECT_TRUE(f->state().bypassSpelling());
    EXPECT_TRUE(buttonNamed(f, "Command6")->isVisible());
    EXPECT_TRUE(buttonNamed(f, "Command2")->isVisible());
    EXPECT_FALSE(f->questionPanel().Text1()->isVisible());
    EXPECT_FALSE(f->questionPanel().Label2()->isVisible());
    // Again: still no question.
    buttonNamed(f, "Command6")->click();
    EXPECT_TRUE(buttonNamed(f, "Command6")->isVisible());
    EXPECT_FALSE(f->questionPanel().Text1()->isVisible());
}

TEST_F(DesignScreenTest, EscEndsTheProgramInTheMiddleOfADesign)
{
    eachYield = [&] {
        // The count makes sure that Esc is typed once.
        if (f->designView().doingdesign() && designSeconds() > 1.0 && ender.count == 0) {
            typeKey(f, Qt::Key_Escape, "\x1b");
            // The real program is gone now; stop the design so the test can go on.
            f->designView().endDesign();
        }
    };
    answerRight();
    EXPECT_EQ(ender.count, 1);
}

TEST_F(DesignScreenTest, AFlatOutDesignSleepsInEveryFrameAndSpaceStillEndsItAtOnce)
{
    // "+" takes the delay away: the drawing budget alone paces the design.
    std::size_t waitsAtSpace = 0;
    eachYield = [&] {
        if (!f->designView().doingdesign())
            return;
        // One press a yield until the delay is exactly 0.
        if (f->designView().renderer().context().pacer.delaytime().toDouble() != 0)
            typeKey(f, Qt::Key_Plus, "+");
        // At 1 s Space is already accepted. The number of waits is taken before the key, so a
        // further wait after it would break the equality checked at the end.
        if (designSeconds() > 1.0 && waitsAtSpace == 0) {
            waitsAtSpace = waits.size();
            typeKey(f, Qt::Key_Space, " ");
        }
    };
    buttonNamed(f, "Command6")->click();
    EXPECT_FALSE(f->designView().doingdesign());
    EXPECT_GT(waitsAtSpace, 5u) << "the design slept while it drew";
    EXPECT_EQ(waits.size(), waitsAtSpace) << "the key ended the sleep it came in";
}
