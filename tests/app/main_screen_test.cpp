/*
 * Drives the main window as a user would, with clicks, keys and mouse moves, and then reads back
 * its controls and state. Every test gets its window from start(), which passes through the intro
 * screen, and reaches the controls through the panels that hand them out. Designs run inside the
 * click or key that starts them, so a test acts during one through the eachYield hook, which must
 * be set beforehand. Time moves by the fixture's clock, and requests to end the program are
 * counted in ender, so the test can go on after them.
 */
#include "app_fixture.h"
#include "app/whole_word_panel.h"
#include "platform/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>
#include <cmath>

namespace {
class MainScreenTest : public AppTest
{
protected:
    // Clicks the intro's own button instead of making a Form1, so that introdismissed is set and
    // the window is in the state a user would find. The tests use the returned pointer without
    // ever deleting it.
    Form1 *start()
    {
        program->showIntro()->Command1->click();
        return program->existingMainScreen();
    }
};
} // namespace

// Each part makes its controls on the one window; whichever part makes a
// control, it keeps its name, its place among the others in the order Tab
// moves the focus, and the part hands out the control of that name.
TEST_F(MainScreenTest, ItsControlsKeepTheirNamesAndTheirTabOrderWhicheverPartMakesThem)
{
    Form1 *f = start();
    QStringList focusOrder;
    // Qt's focus chain is a ring, so the walk ends when it comes back to the window. It also holds
    // widgets that Tab skips, which is why labels appear in the expected text.
    for (QWidget *w = f->nextInFocusChain(); w && w != f; w = w->nextInFocusChain())
        if (w->parentWidget() == f)
            focusOrder << w->objectName();
    // Qt puts each new child at the end of the chain, so making the controls in another order
    // changes this text unless setTabOrder restores it.
    EXPECT_EQ(focusOrder.join(u' ').toStdString(),
              "Label1 Label2 Label6 Label9 Label8 Label3 Label4 Text1 Command1 hearButton Command3 Label7 Label10 "
              "Label11 Label12 Label13 Label14 accessibleNotice Command2 Command8 Command6 Label5 Text2 Command4 Command5 Command7 "
              "Command9 pausedMark noticeMark wholeWordPanel");

    QuestionPanel &q = f->questionPanel();
    SaveLoadPanel &p = f->savePanel();
    // The controls come from different parts, yet each must be a child of the window itself: a
    // part that put its own widget in between would fail the parent check below.
    const std::pair<QWidget *, const char *> named[] = {
        {q.Label1(), "Label1"},   {q.Label2(), "Label2"},     {q.Label3(), "Label3"},
        {q.Label4(), "Label4"},   {q.Label6(), "Label6"},     {q.Label7(), "Label7"},
        {q.Label8(), "Label8"},   {q.Label9(), "Label9"},     {q.Label10(), "Label10"},
        {q.Label11(), "Label11"}, {q.Label12(), "Label12"},   {q.Label13(), "Label13"},
        {q.Label14(), "Label14"}, {q.Text1(), "Text1"},       {q.Command1(), "Command1"},
        {q.Command3(), "Command3"}, {q.hearButton(), "hearButton"}, {q.wholeWordPanel(), "wholeWordPanel"},
        {p.Label5(), "Label5"},   {p.Text2(), "Text2"},       {p.Command4(), "Command4"},
        {p.Command5(), "Command5"}, {p.Command7(), "Command7"}, {p.Command9(), "Command9"},
        {f->designView().pausedMark(), "pausedMark"}, {f->designView().noticeMark(), "noticeMark"},
    };
    for (const auto &[control, name] : named) {
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->objectName().toStdString(), name);
        EXPECT_EQ(control->parentWidget(), f) << name;
    }
}

TEST_F(MainScreenTest, OpensWithEveryControlInItsStartUpState)
{
    Form1 *f = start();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(intro()->isVisible());
    EXPECT_TRUE(program->quiz().introdismissed);
    EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
    // Without mouse tracking Qt reports moves only while a button is held down, and a plain move
    // of the mouse could not end a design.
    EXPECT_TRUE(f->hasMouseTracking());

    // The list type is spelled out because labels, a line edit and buttons are different pointer
    // types, from which a bare braced list could not be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{
             f->questionPanel().Label1(), f->questionPanel().Label2(), f->questionPanel().Label6(),
             f->questionPanel().Label7(), f->questionPanel().Label10(), f->questionPanel().Label11(),
             f->questionPanel().Label12(), f->questionPanel().Label13(), f->questionPanel().Label14(),
             f->questionPanel().Text1(), buttonNamed(f, "Command2"), buttonNamed(f, "Command8")})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    // isVisible() is also false for a child of a hidden window. The window was found visible
    // above, so false here means that the control itself is hidden.
    for (QWidget *w : std::initializer_list<QWidget *>{
             f->questionPanel().Label3(), f->questionPanel().Label4(), f->savePanel().Label5(),
             f->questionPanel().Label8(), f->questionPanel().Label9(), f->questionPanel().Command1(),
             f->questionPanel().Command3(), f->savePanel().Command4(), f->savePanel().Command5(),
             buttonNamed(f, "Command6"), f->savePanel().Command7(), f->savePanel().Command9(), f->savePanel().Text2()})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();

    EXPECT_EQ(f->questionPanel().Label1()->text(), "Type the missing letter.");
    EXPECT_EQ(f->questionPanel().Label3()->text(), "Sorry!  The correct answer is:");
    EXPECT_EQ(f->questionPanel().Label9()->text(), "Here is one more hint.");
    EXPECT_EQ(buttonNamed(f, "Command6")->text(), "Just do the next design!");
    EXPECT_EQ(buttonNamed(f, "Command8")->text(), "Show Introduction screen");
    for (QLabel *counter : {f->questionPanel().Label12(), f->questionPanel().Label13(), f->questionPanel().Label14()})
        EXPECT_EQ(counter->text(), "0");
    EXPECT_EQ(f->questionPanel().Label2()->font().family(), "Arial");
    EXPECT_EQ(f->questionPanel().Label1()->font().pointSizeF(), 27.75);
    EXPECT_EQ(f->questionPanel().Label1()->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(f->questionPanel().Label1()->palette().color(QPalette::Window), QColor(128, 128, 255));
    EXPECT_EQ(f->questionPanel().Text1()->maxLength(), 1);
    EXPECT_EQ(f->questionPanel().Timer1().interval, 0.05);
    EXPECT_FALSE(f->questionPanel().Timer1().enabled());

    // The start-up sequence's values.
    EXPECT_EQ(f->designView().design.MinimumDesignTime, 2.75);
    EXPECT_EQ(f->designView().timeperdesign(), 180);
    EXPECT_EQ(f->designView().history.MaxDesignsSaved.toDouble(), 7);
    EXPECT_EQ(f->designView().history.designNumber.toDouble(), -1);
    EXPECT_FALSE(f->designView().testingMachineSpeed());
    EXPECT_FALSE(f->designView().autocycle());
    EXPECT_FALSE(f->state().processingkey());
    EXPECT_FALSE(f->savePanel().browsed);
}

TEST_F(MainScreenTest, LayoutRuleCentresTheQuizControlsAtEvenAndOddClientSizes)
{
    Form1 *f = start();
    const QSize sizes[] = {QSize(1920, 1080), QSize(801, 601), QSize(1366, 767), QSize(640, 480)};
    for (QSize px : sizes) {
        f->resize(px);
        f->applyLayoutRule();
        const double tpp = twipsPerPixel(f);
        // The halves are rounded down before the offsets are applied. With 15 twips to the pixel,
        // 801 x 601 is 12015 x 9015 twips, which gives cx = 6007 and cy = 4507, not 6007.5 and
        // 4507.5.
        const double cx = std::floor(px.width() * tpp / 2), cy = std::floor(px.height() * tpp / 2);
        // This must match exactly, though a pixel position cannot always hold it: at 15 twips to
        // the pixel and 801 wide it is 6007 - 3800 = 2207, while pixel 147 is 2205. Working the
        // twips back from x() would therefore fail.
        EXPECT_EQ(leftTwips(f->questionPanel().Label2()), cx - 3800);
        EXPECT_EQ(topTwips(f->questionPanel().Label2()), cy - 1500);
        EXPECT_EQ(leftTwips(f->questionPanel().Command1()), cx + 30);
        EXPECT_EQ(topTwips(f->questionPanel().Command1()), cy + 2100);
        EXPECT_EQ(leftTwips(f->questionPanel().Text1()), cx - 850);
        EXPECT_EQ(leftTwips(f->questionPanel().Command3()), cx + 1900);
        EXPECT_EQ(topTwips(f->questionPanel().Label9()), cy - 2500);
        // Whole twips, rounded down, when the size in twips is odd.
        EXPECT_EQ(cx, std::trunc(cx));
        // The pixels follow the twips.
        EXPECT_NEAR(f->questionPanel().Label2()->x(), (cx - 3800) / tpp, 0.5);
        // The other controls stay where they were made.
        EXPECT_EQ(leftTwips(buttonNamed(f, "Command2")), 120);
        EXPECT_EQ(topTwips(f->questionPanel().Label12()), 6840);
    }
}

TEST_F(MainScreenTest, QuitEndsTheProgram)
{
    Form1 *f = start();
    buttonNamed(f, "Command2")->click();
    EXPECT_EQ(ender.count, 1);
}

TEST_F(MainScreenTest, EscEndsTheProgramFromTheMainScreen)
{
    Form1 *f = start();
    typeKey(f, Qt::Key_Escape, "\x1b");
    EXPECT_EQ(ender.count, 1);
}

TEST_F(MainScreenTest, ShowIntroductionScreenHidesTheMainScreenWithoutDestroyingIt)
{
    Form1 *f = start();
    buttonNamed(f, "Command8")->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(intro()->isVisible());
    intro()->Command1->click();
    // The same pointer must come back, which shows that the window was hidden and shown again and
    // not replaced by a new one.
    EXPECT_EQ(program->existingMainScreen(), f);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(MainScreenTest, InvisiblePointerIsSelectedAndCleared)
{
    Form1 *f = start();
    f->designView().setMousePointer(99);
    EXPECT_EQ(f->cursor().shape(), Qt::BitmapCursor);
    // Qt reports BitmapCursor for a cursor made from any picture, so the hot spot is what tells
    // this one from another.
    EXPECT_EQ(f->cursor().hotSpot(), QPoint(6, 7));
    f->designView().setMousePointer(0);
    EXPECT_EQ(f->cursor().shape(), Qt::ArrowCursor);
}

// The window's screen is one value, entered by what the user does, and the
// rules read it: no more questions once designs alone are asked for, and in
// screen-saver mode the end of a design brings the next design, never a
// question whose first key would end the program.
TEST_F(MainScreenTest, EachWayIntoAScreenLeavesItsOneValueAndWhatItShows)
{
    // Command1 is hidden at start-up, but click() asks only that a button be enabled, not that it
    // be visible.
    const auto answer = [this](Form1 *f, const QString &letter) {
        f->questionPanel().Text1()->setText(letter);
        f->questionPanel().Command1()->click();
    };
    // Gives "q" unless that is the right answer, and then "z", so the letter is wrong whatever the
    // quiz has chosen.
    const auto wrongLetter = [this] {
        const QString right = program->quiz().missingLetterText();
        return right == QStringLiteral("q") ? QStringLiteral("z") : QStringLiteral("q");
    };
    struct Case
    {
        const char *what;
        // Runs once, on the window that start() has just returned; screen and focus describe what
        // must hold after it returns.
        std::function<void(Form1 *)> steps;
        Screen screen;
        // A function and not a pointer, because the table is built before the window whose control
        // it names.
        QWidget *(*focus)(Form1 *); // where the focus is then
    };
    const Case cases[] = {
        {"the start", [](Form1 *) {}, Screen::Question,
         [](Form1 *f) -> QWidget * { return f->questionPanel().Text1(); }},
        {"two wrong answers",
         [&](Form1 *f) {
             answer(f, wrongLetter());
             answer(f, wrongLetter());
         },
         Screen::AnswerShown, [](Form1 *f) -> QWidget * { return f->questionPanel().Command3(); }},
        {"\"*\" on a question", [](Form1 *f) { typeKey(f, Qt::Key_Asterisk, "*"); }, Screen::DesignOnly,
         [](Form1 *f) -> QWidget * { return buttonNamed(f, "Command6"); }},
        {"a right answer's design, ended by the mouse",
         [&](Form1 *f) {
             // Set before the answer is given, because the design runs inside that click and
             // yields to this hook. It takes f by value, since the hook can outlive the parameter
             // of this step.
             eachYield = [this, f] {
                 if (f->designView().doingdesign()) {
                     EXPECT_EQ(f->state().screen(), Screen::Design);
                     // Goes 3 forward, past the 2.75 that MinimumDesignTime starts with, before
                     // the mouse moves.
                     clock.advance(3);
                     moveMouse(f);
                 }
             };
             answer(f, program->quiz().missingLetterText());
         },
         Screen::Question, [](Form1 *f) -> QWidget * { return f->questionPanel().Text1(); }},
        {"C and Q in design-only mode, then Space while paused",
         [&](Form1 *f) {
             int turn = 0;
             // The hook keeps its own count: turn is copied in and mutable makes the copy
             // writable. A reference would dangle once this step returns and the hook is still
             // set.
             eachYield = [this, f, turn]() mutable {
                 // Yields outside a design are not counted, because the first test cuts the second
                 // short. Turns 3 and 4 get past this line but match neither branch below.
                 if (!f->designView().doingdesign() || ++turn > 4)
                     return;
                 if (turn == 1) {
                     typeKey(f, Qt::Key_C, "c");
                     // The pause has to come before K, which then ends nothing; the design lasts
                     // until Space in turn 2.
                     typeKey(f, Qt::Key_P, "p");
                     typeKey(f, Qt::Key_Q, "q");
                     EXPECT_TRUE(f->state().screensavermode());
                     typeKey(f, Qt::Key_K, "k"); // paused: no key ends it
                     clock.advance(1);
                 } else if (turn == 2) {
                     typeKey(f, Qt::Key_Space, " ");
                     // The next design has already begun by the time the key call returns, so
                     // doingdesign() is true again here.
                     EXPECT_TRUE(f->designView().doingdesign()) << "the next design, no question";
                     f->designView().endDesign();
                 }
             };
             buttonNamed(f, "Command6")->click();
             // None of the keys C, P, Q, K and Space may have ended the program on the way into
             // screen-saver mode.
             EXPECT_EQ(ender.count, 0);
         },
         Screen::ScreenSaver, [](Form1 *f) -> QWidget * { return f; }},
    };
    // Each row needs a fresh program, since the steps change the quiz and the screen, and start()
    // begins from the intro.
    eachInAProgramOfItsOwn(cases, [&](const Case &c) {
        Form1 *f = start();
        ASSERT_TRUE(f);
        c.steps(f);
        const MainScreenState &state = f->state();
        EXPECT_EQ(state.screen(), c.screen);
        // Both flags must follow from the one screen value. After two wrong answers, for example,
        // the screen is AnswerShown, so awaitinganswer() is still true and bypassSpelling() is
        // false. No row finishes on Screen::Design; the hook checks that value while the design
        // runs.
        EXPECT_EQ(state.awaitinganswer(), c.screen == Screen::Question || c.screen == Screen::AnswerShown);
        EXPECT_EQ(state.bypassSpelling(), c.screen == Screen::DesignOnly || c.screen == Screen::ScreenSaver);
        // The quiz has a flag of the same name, which must agree with the window's state at the
        // end of every row.
        EXPECT_EQ(program->quiz().awaitinganswer, state.awaitinganswer());
        // Asks the window which of its widgets holds its focus, which works even when the window
        // is not the active one. In screen-saver mode that must be the window itself, not a
        // control.
        EXPECT_EQ(f->focusWidget(), c.focus(f));
        EXPECT_EQ(buttonNamed(f, "Command6")->isVisible(), c.screen == Screen::DesignOnly);
    });
}
