/*
 * Takes the introduction screen through its buttons, keys and close box, and checks how it gives
 * way to the main screen and comes back. Command1 leads to the main screen, and Command8 there
 * leads back. The close box ends the program as long as no main screen exists and shows the main
 * screen again once one does. The fixture's ender counts the requests to end and lets the test go
 * on, so one test can make several. After a return the window is fetched again with intro(), since
 * it may not be the one first shown.
 */
#include "app_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

TEST_F(AppTest, IntroScreenShowsItsTitleButtonsAndDescription)
{
    Form2 *f = program->showIntro();
    EXPECT_EQ(f->windowTitle(), "Quillmere");
    EXPECT_EQ(f->Label4->text(), "Quillmere");
    EXPECT_EQ(f->Label9->text(), "2.7");
    EXPECT_EQ(f->Command1->text(), "Let's get on with it...");
    EXPECT_EQ(f->Command2->text(), "Exit");
    EXPECT_EQ(f->Command3->text(), "Change Word List");
    EXPECT_EQ(f->Command4->text(), "Help and  information");
    EXPECT_TRUE(f->Label3->text().startsWith("Supply the missing letter in the words shown, and then watch"));
    EXPECT_TRUE(f->Label3->text().contains("minimalist.  But this randomness"));
    EXPECT_EQ(f->Label2->text(), "To stop a design and go to the next word, simply move the mouse.   ");
    // The help box may not have been made yet, so a null pointer counts as hidden.
    EXPECT_FALSE(f->RichTextBox1 && f->RichTextBox1->isVisible());
    EXPECT_EQ(program->existingMainScreen(), nullptr);
    EXPECT_EQ(f->Label4->font().family(), "Times New Roman");
    EXPECT_EQ(f->Label1->palette().color(QPalette::WindowText), QColor(192, 255, 255));
}

TEST_F(AppTest, EnterOnTheIntroductionScreenStartsTheQuizAndOnlyTheFocusedButtonHasAMark)
{
    Form2 *f = program->showIntro();
    EXPECT_TRUE(f->Command1->isDefault());
    EXPECT_EQ(f->focusWidget(), f->Command1);
    // The mark: the focus frame's colour is on the focused button only.
    const auto markPixels = [](QWidget *button) {
        const QImage image = button->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == kFocusMarkColour;
        return n;
    };
    // The window becomes active once its events have run.
    QCoreApplication::processEvents();
    // focusWidget() names the window's choice even when the window is inactive; hasFocus() is true
    // only in the active one, hence the events run first.
    ASSERT_TRUE(f->Command1->hasFocus());
    // More than a top and a bottom line one pixel thick: a button 200 pixels wide needs over 400.
    EXPECT_GT(markPixels(f->Command1), 2 * f->Command1->width());
    EXPECT_EQ(markPixels(f->Command2), 0);
    typeKey(f, Qt::Key_Return, "\r");
    Form1 *main = program->existingMainScreen();
    ASSERT_TRUE(main);
    EXPECT_TRUE(program->quiz().introdismissed);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(intro()->isVisible());
    EXPECT_TRUE(main->questionPanel().Label2()->text().contains('_'));
    EXPECT_TRUE(dialogs.requests.empty()) << "no file dialog";
}

TEST_F(AppTest, TheIntroductionScreenIsNeverLeftOverTheMainScreen)
{
    program->showIntro()->Command1->click();
    Form1 *main = program->existingMainScreen();
    ASSERT_TRUE(main);
    buttonNamed(main, "Command8")->click();
    EXPECT_TRUE(intro()->isVisible());
    EXPECT_FALSE(main->isVisible());
    // Change Word List, cancelled or not, leaves the main screen hidden.
    intro()->Command3->click();
    EXPECT_FALSE(main->isVisible());
    // The close box brings the main screen back and takes the intro away.
    intro()->close();
    EXPECT_TRUE(main->isVisible());
    // Closing may already have deleted the window, so no window is as good as a hidden one.
    EXPECT_TRUE(!intro() || !intro()->isVisible());
}

TEST_F(AppTest, HelpButtonTogglesTheHelpBoxAndItsCaption)
{
    Form2 *f = program->showIntro();
    const struct
    {
        bool shown;
        const char *caption;
    } expected[] = {{true, "Back to intro. screen"}, {false, "View 'Read-Me information"}, {true, "Back to intro. screen"}};
    // Three clicks, so that the box is also seen to open again after it was hidden.
    for (const auto &e : expected) {
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        EXPECT_EQ(f->RichTextBox1->isVisible(), e.shown);
        EXPECT_EQ(f->Command4->text(), e.caption);
    }
    // The help document from the program folder is in the box.
    EXPECT_TRUE(f->RichTextBox1->toPlainText().contains("Quillmere"));
}

TEST_F(AppTest, HelpBoxTellsWhenTheHelpFileIsMissing)
{
    services.programFolder = QStringLiteral("/nonexistent-folder");
    Form2 *f = program->showIntro();
    f->Command4->click();
    // The text names the file that was not found, which is how a failed read is told from the
    // document itself.
    EXPECT_TRUE(f->RichTextBox1->toPlainText().contains("readme.rtf"));
}

TEST_F(AppTest, EscExitAndCloseBoxEndTheProgramBeforeTheMainScreenExists)
{
    Form2 *f = program->showIntro();
    typeKey(f, Qt::Key_Escape, "\x1b");
    // The window is still there after this, so the button and the close box can be tried on it in
    // turn, each adding one.
    EXPECT_EQ(ender.count, 1);
    f->Command2->click();
    EXPECT_EQ(ender.count, 2);
    f->close();
    EXPECT_EQ(ender.count, 3);
    EXPECT_EQ(program->existingMainScreen(), nullptr);
}

TEST_F(AppTest, OtherKeysOnTheIntroScreenDoNothing)
{
    Form2 *f = program->showIntro();
    typeKey(f, Qt::Key_A, "a");
    typeKey(f, Qt::Key_X, "x");
    EXPECT_EQ(ender.count, 0);
}

TEST_F(AppTest, CloseBoxAfterTheMainScreenShowsItAgain)
{
    program->showIntro()->Command1->click();
    Form1 *main = program->existingMainScreen();
    ASSERT_NE(main, nullptr);
    buttonNamed(main, "Command8")->click(); // back to the introduction screen
    EXPECT_FALSE(main->isVisible());
    ASSERT_TRUE(intro());
    // close() returns true when the window accepted it; the program goes on, as the count shows.
    EXPECT_TRUE(intro()->close());
    EXPECT_EQ(ender.count, 0);
    EXPECT_TRUE(main->isVisible());
    // Shown again, the introduction screen is made afresh with the help hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Fetched after the deferred deletion has run, so this cannot be the old window with its help
    // state.
    Form2 *fresh = program->showIntro();
    EXPECT_FALSE(fresh->RichTextBox1 && fresh->RichTextBox1->isVisible());
    EXPECT_EQ(fresh->Command4->text(), "Help and  information");
}

TEST_F(AppTest, ExitAndEscStillEndTheProgramAfterTheMainScreenExists)
{
    program->showIntro()->Command1->click();
    buttonNamed(program->existingMainScreen(), "Command8")->click();
    typeKey(intro(), Qt::Key_Escape, "\x1b");
    EXPECT_EQ(ender.count, 1);
    intro()->Command2->click();
    EXPECT_EQ(ender.count, 2);
}

TEST_F(AppTest, ReturnFromTheMainScreenPrintsOneDotPerSpeedClass)
{
    program->showIntro()->Command1->click();
    Form1 *main = program->existingMainScreen();
    // Counts the pixels in the 60 by 20 corner that differ from the background colour, hence any
    // dots drawn there.
    auto inkedNearTopLeft = [this] {
        const QImage &img = intro()->image();
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                n += img.pixel(x, y) != qRgb(128, 128, 255);
        return n;
    };
    main->designView().design.machinespeed = Variant(); // as when the test design is missing
    buttonNamed(main, "Command8")->click();
    EXPECT_EQ(inkedNearTopLeft(), 0); // speed not measured: no dots
    intro()->Command1->click();
    main->designView().design.machinespeed = Variant::integer(3);
    buttonNamed(main, "Command8")->click();
    const int three = inkedNearTopLeft();
    EXPECT_GT(three, 0);
    intro()->close();
    // Carries out a pending deleteLater() now, so that the window with three dots is gone before
    // the next return and its dots are not counted in with the single one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main->designView().design.machinespeed = Variant::integer(1);
    buttonNamed(main, "Command8")->click();
    const int one = inkedNearTopLeft();
    EXPECT_GT(one, 0);
    // Compared with each other, as how many pixels a dot covers is not fixed here.
    EXPECT_LT(one, three);
}

TEST_F(AppTest, WindowsAreOrdinaryTopLevelWindowsNamedQuillmere)
{
    Form2 *intro = program->showIntro();
    // A fixed size with neither maximise nor minimise button: a tiling
    // desktop floats it rather than stretching it.
    EXPECT_EQ(intro->minimumSize(), intro->maximumSize());
    EXPECT_EQ(intro->size(), intro->minimumSize());
    EXPECT_FALSE(intro->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(intro->windowFlags() & Qt::WindowMinimizeButtonHint);

    intro->Command1->click();
    Form1 *main = program->existingMainScreen();
    ASSERT_NE(main, nullptr);
    // A normal window, not a tool window that task bars and Alt-Tab skip.
    EXPECT_EQ(main->windowType(), Qt::Window);
    EXPECT_EQ(main->windowTitle(), "Quillmere");
    EXPECT_TRUE(main->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(AppTest, EnterOnTheIntroductionScreenPressesTheFocusedButtonFirstLetsGetOnWithIt)
{
    Form2 *f = program->showIntro();
    // Return goes to whichever button has the focus, so this is settled before the key is sent.
    EXPECT_EQ(f->focusWidget(), f->Command1);
    typeKey(f, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(program->quiz().introdismissed);
    ASSERT_NE(program->existingMainScreen(), nullptr);
    EXPECT_TRUE(program->existingMainScreen()->isVisible());
}
