/*
 * Plays questions and opens windows the way a person would, then compares what Qt's accessibility
 * interfaces report with the exact wording expected. The fixture swaps in a recording speaker,
 * installs the accessibility support and builds a new program; start() then opens the main screen
 * on a small word list and ties the question panel's screen reader check to a flag of the test.
 * From there a test sets letters, clicks or sends keys, and reads back names, descriptions,
 * notices and spoken words. The answer is worked out before the tries, so that what is said in
 * between can be searched for it.
 */
#include "app/accessibility.h"
#include "app/letter_boxes.h"
#include "app/options_window.h"
#include "app/progress_window.h"
#include "app/whole_word_panel.h"
#include "app_fixture.h"
#include "support/fake_speech.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {
// What a screen reader is told: roles and names as the accessibility
// interfaces give them to the bridge, a question's texts, its notices.
class AccessibilityTest : public AppTest
{
protected:
    // Takes the place of the fixture's silent speaker. What was said is kept in order in `spoken`,
    // and value(0) of an entry is the text the tests look at.
    FakeSpeaker speaker;
    // Read afresh whenever the panel asks, so a test may change it before or after start().
    bool readerListens = false;

    void SetUp() override
    {
        installAccessibility();
        services.speaker = &speaker;
        // AppTest has already built a program as one of its members by now. It is replaced so that
        // the one under test is built with the recording speaker in place.
        program = std::make_unique<Program>(services, false);
        // A design under way keeps the fixture's loop turning, so once one has run for over 2.8
        // seconds of test time it is sent a mouse move. With the clock moving 0.01 seconds a
        // yield, that is about 280 turns, far from the 200000 at which the fixture gives up. The
        // main screen may not exist yet, hence the test of `f`.
        eachYield = [this] {
            Form1 *f = program->existingMainScreen();
            if (f && f->designView().doingdesign() && clock.now() - f->designView().design.starttime > 2.8)
                moveMouse(f);
        };
    }
    Form1 *start(const QByteArray &list = "banana\nband\ncab\ndog\nbeach\nbread\ncabin\n")
    {
        Form1 *f = startWith(list);
        // Replaces the panel's own check, so that the result does not depend on whether a screen
        // reader runs on the machine. The first question has been set by then, as startWith clicks
        // through to it.
        f->questionPanel().setScreenReaderCheck([this] { return readerListens; });
        return f;
    }
    // Qt owns the interface it hands out: it must not be deleted here. name() and description()
    // use it without a test for null, so they are for objects that have one.
    static QAccessibleInterface *of(QObject *o) { return QAccessible::queryAccessibleInterface(o); }
    static QString name(QObject *o) { return of(o)->text(QAccessible::Name); }
    static QString description(QObject *o) { return of(o)->text(QAccessible::Description); }
    // "z" serves unless it is the missing letter itself, in which case "q" does, so the try is
    // wrong whatever the question.
    QString wrongLetter() const { return program->quiz().missingLetterText().toLower() == "z" ? "q" : "z"; }
    QString answerWord(Form1 *f) const
    {
        // Fills the blank on the screen: "b_nd" with the missing letter "a" gives "band". It needs
        // the question still shown with its blank, so tests call it before they answer.
        return f->questionPanel().Label2()->text().replace('_', program->quiz().missingLetterText());
    }
    // Every name and description of every control of the window, as a
    // screen reader could read them.
    static QStringList everythingSaid(QWidget *window)
    {
        // findChildren leaves out the window itself, so it goes in first. Hidden controls are
        // among the children too, and an answer in one of them would be found as well.
        QStringList said{name(window), description(window)};
        for (QWidget *w : window->findChildren<QWidget *>())
            said << name(w) << description(w);
        return said;
    }
    // The word with its letters separated as a screen reader spells them.
    static QString spelled(const QString &word) { return spelledOut(word); }
    // Looks for the answer both as a word and spelled out, in either case: for "band" also "b, a,
    // n, d". The question's own "b, blank, n, d" passes, as the blank breaks the run of letters.
    // `when` tells in a failure which step gave the word away.
    static void expectNothingGives(const QStringList &said, const QString &answer, const char *when)
    {
        for (const QString &s : said) {
            EXPECT_FALSE(s.contains(answer, Qt::CaseInsensitive)) << when << ": " << s.toStdString();
            EXPECT_FALSE(s.contains(spelled(answer), Qt::CaseInsensitive)) << when << ": " << s.toStdString();
        }
    }
};
} // namespace

TEST(SpelledOut, LettersOneByOneWithTheBlankAndSpacesNamed)
{
    const struct
    {
        const char *word, *said;
    } cases[] = {
        {"g_al", "g, blank, a, l"},
        {"_", "blank"},
        {"ice cr_am", "i, c, e, space, c, r, blank, a, m"},
        {"don't", "d, o, n, ', t"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(spelledOut(QString::fromUtf8(c.word)).toStdString(), c.said) << c.word;
    // The sharp s stays one letter, neither split into its bytes nor turned into "ss", and the
    // capital S keeps its case.
    EXPECT_EQ(spelledOut(QStringLiteral("Stra\u00dfe_")), QStringLiteral("S, t, r, a, \u00df, e, blank"));
}

TEST_F(AccessibilityTest, TheProgramAndItsWindowsAreNamedAndHaveTheRolesOfWindows)
{
    EXPECT_EQ(name(qApp), "Quillmere");
    Form2 *intro = program->showIntro();
    Form1 *f = start();
    // The order matters: Options is opened from the introduction screen and Progress from Options,
    // so each is handed the window before it.
    OptionsWindow *options = program->showOptions(intro);
    ProgressWindow *progress = program->showProgress(options);
    const struct
    {
        QWidget *window;
        QAccessible::Role role;
        const char *title;
    } windows[] = {
        {intro, QAccessible::Window, "Quillmere"},
        {f, QAccessible::Window, "Quillmere"},
        {options, QAccessible::Dialog, "Options"},
        {progress, QAccessible::Dialog, "Progress"},
    };
    for (const auto &w : windows) {
        EXPECT_EQ(of(w.window)->role(), w.role) << w.title;
        EXPECT_EQ(name(w.window), w.title);
    }
    // The main window is no stop of Tab's: it has nothing to show there.
    EXPECT_EQ(f->focusPolicy(), Qt::NoFocus);
}

TEST_F(AccessibilityTest, EveryControlThatTakesTheFocusHasARoleAndAName)
{
    Form2 *intro = program->showIntro();
    Form1 *f = start();
    OptionsWindow *options = program->showOptions(intro);
    ProgressWindow *progress = program->showProgress(options);
    // The casts give the list a single element type. Controls that Tab does not reach are passed
    // over, as are those that hand the focus on to a proxy, since the proxy is what a screen
    // reader meets.
    for (QWidget *window : {static_cast<QWidget *>(intro), static_cast<QWidget *>(f),
                            static_cast<QWidget *>(options), static_cast<QWidget *>(progress)})
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // Each window's own controls (a combo box's list is a window of its own).
            if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || w->window() != window)
                continue;
            QAccessibleInterface *i = of(w);
            // Stops the test here, because the checks below go through the pointer.
            ASSERT_NE(i, nullptr) << w->objectName().toStdString();
            EXPECT_NE(i->role(), QAccessible::NoRole) << w->metaObject()->className();
            // The answer box is named when a question is on screen; every other control always.
            EXPECT_FALSE(i->text(QAccessible::Name).trimmed().isEmpty())
                << window->objectName().toStdString() << " " << w->metaObject()->className() << " "
                << w->objectName().toStdString();
        }
}

// A whole missing-letter question, wrong once and then right: what the
// answer box says of it at each step, the notice of the right answer with
// its counters, and never the answer before it is given.
TEST_F(AccessibilityTest, AMissingLetterQuestionIsSpelledOutAndEachStepIsTold)
{
    Form1 *f = start();
    QuestionPanel &q = f->questionPanel();
    const QString answer = answerWord(f);
    // The name holds the whole question, with word and hint spelled out so that the blank is
    // heard: "g_al" would read "Missing letter: g, blank, a, l."
    EXPECT_EQ(name(q.Text1()), "Missing letter: " + spelled(q.Label2()->text()) + ". Hint: " +
                                   spelled(q.Label6()->text()) + ".");
    EXPECT_TRUE(description(q.Text1()).startsWith("Type the missing letter, then press Enter."));
    EXPECT_TRUE(description(q.Text1()).contains("F2"));
    EXPECT_EQ(name(q.Label2()), spelled(q.Label2()->text()));
    // The first pair gives the list its element type, which the plain braces after it take on.
    for (auto [number, said] : {std::pair{q.Label12(), "Correct: 0"}, {q.Label13(), "Hints needed: 0"},
                                {q.Label14(), "Missed: 0"}})
        EXPECT_EQ(name(number), said);
    expectNothingGives(everythingSaid(f), answer, "asked");

    q.Text1()->setText(wrongLetter());
    q.Command1()->click();
    // The focus has not moved, so a screen reader would announce no new control. That is why the
    // outcome must be found in the box's own description, which now begins with the notice.
    EXPECT_EQ(q.Text1(), f->focusWidget());
    EXPECT_EQ(q.lastNotice(), "Not this one. Here is one more hint: " + spelled(q.hintwords[3]) + ".");
    EXPECT_TRUE(description(q.Text1()).startsWith(q.lastNotice()));
    // With the second hint the wording changes from "Hint:" to "Hints:" and the new word follows
    // after "; and".
    EXPECT_EQ(name(q.Text1()), "Missing letter: " + spelled(q.Label2()->text()) + ". Hints: " +
                                   spelled(q.Label6()->text()) + "; and " + spelled(q.hintwords[3]) + ".");
    expectNothingGives(everythingSaid(f), answer, "after the second hint");

    q.Text1()->setText(program->quiz().missingLetterText());
    q.Command1()->click();
    // The hint from the first try still counts after the right letter, so both counters stand at
    // 1.
    EXPECT_EQ(q.lastNotice(), "Right! Correct: 1. Hints needed: 1. A design is drawn: Space brings the next word.");
    EXPECT_EQ(name(q.Label12()), "Correct: 1");
    EXPECT_EQ(name(q.Label13()), "Hints needed: 1");
}

TEST_F(AccessibilityTest, TheAnswerShownIsToldAsTheFocusComesToTryAnother)
{
    Form1 *f = start();
    QuestionPanel &q = f->questionPanel();
    const QString answer = answerWord(f);
    // The first wrong letter brings another hint, the second ends the question and shows the
    // answer.
    for (int tries = 0; tries < 2; ++tries) {
        q.Text1()->setText(wrongLetter());
        q.Command1()->click();
    }
    // Here the focus does move, so the button it lands on has to carry the answer and the new
    // count.
    EXPECT_EQ(f->focusWidget(), q.Command3());
    EXPECT_EQ(description(q.Command3()), "Sorry!  The correct answer is: " + answer + ". Missed: 1.");
    EXPECT_EQ(name(q.Label14()), "Missed: 1");
}

TEST_F(AccessibilityTest, TheFocusStaysInTheAnswerBoxAndEnterOrSpaceThereIsGo)
{
    for (auto [key, text] : {std::pair{Qt::Key_Return, "\r"}, {Qt::Key_Space, " "}}) {
        SCOPED_TRACE(text);
        // A program for each key, so that the second key also meets a question without a try. The
        // form of the round before goes with its program.
        program = std::make_unique<Program>(services, false);
        Form1 *f = start();
        QuestionPanel &q = f->questionPanel();
        typeKey(f, key, QString::fromLatin1(text)); // nothing typed yet: no try
        EXPECT_FALSE(q.Label9()->isVisible());
        // The letter travels in the event's text, so the key code does not matter.
        typeKey(f, Qt::Key_unknown, wrongLetter());
        EXPECT_TRUE(q.Command1()->isVisible());
        EXPECT_EQ(f->focusWidget(), q.Text1());
        typeKey(f, key, QString::fromLatin1(text));
        EXPECT_TRUE(q.Label9()->isVisible()) << "the wrong letter was tried";
        EXPECT_EQ(f->focusWidget(), q.Text1());
        // Empty also means that the Space was taken as Go and not typed into the box.
        EXPECT_EQ(q.Text1()->text(), "");
    }
}

TEST_F(AccessibilityTest, TheHearKeySaysTheWordAndAScreenReaderIsNotTalkedOver)
{
    settings.setReadAloud(true);
    for (bool listening : {false, true}) {
        SCOPED_TRACE(listening);
        readerListens = listening;
        program = std::make_unique<Program>(services, false);
        Form1 *f = start();
        QuestionPanel &q = f->questionPanel();
        // start() may have had the first word said already. Forgetting it lets the counts below
        // begin with the question that setup() asks.
        speaker.spoken.clear();
        f->setup();
        runLoop();
        QCoreApplication::processEvents(); // the word is said once the program is back in its loop
        const QString word = answerWord(f);
        // While a screen reader reads the new question, the word waits for its key.
        ASSERT_EQ(speaker.spoken.size(), listening ? 0u : 1u);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        QTest::keyClick(q.Text1(), Qt::Key_F2);
        // The key presses the button, which shows itself pressed a moment first.
        const size_t said = listening ? 1u : 2u;
        // Without a reader the word was said once by itself and once for the key, which makes 2;
        // with one it is said for the key alone, which makes 1. The wait is in real time, not on
        // the test clock.
        ASSERT_TRUE(QTest::qWaitFor([&] { return speaker.spoken.size() == said; }));
        EXPECT_EQ(speaker.spoken.back().value(0), word);
        EXPECT_EQ(f->focusWidget(), q.Text1()) << "the key leaves the focus where the letter goes";
    }
}

// A whole-word question, wrong and then missed: its box tells the number
// of letters, the wrong letters marked, and "Try another" the word.
TEST_F(AccessibilityTest, AWholeWordQuestionTellsItsLettersTheMarksAndTheWordMissed)
{
    settings.setWholeWord(true);
    readerListens = true;
    program = std::make_unique<Program>(services, false);
    Form1 *f = start("castle\nparrot\nblack\nfox\nbox\n");
    // Gives a word waiting in the event queue its chance to be said, without which the empty list
    // below would prove nothing.
    QCoreApplication::processEvents();
    WholeWordPanel *panel = f->questionPanel().wholeWordPanel();
    ASSERT_TRUE(panel->isVisible());
    const QString word = program->quiz().wholeword;
    EXPECT_TRUE(speaker.spoken.empty()) << "a screen reader reads the question: the word waits for its key";
    EXPECT_EQ(name(panel->answerBox), "Type the whole word");
    EXPECT_TRUE(description(panel->answerBox)
                    .startsWith(QString("Spell the word you hear, then press Enter. It has %1 letters.").arg(word.size())))
        << description(panel->answerBox).toStdString();
    expectNothingGives(everythingSaid(f), word, "asked");
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::keyClick(panel->answerBox, Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return speaker.spoken.size() == 1u; }));
    EXPECT_EQ(speaker.spoken[0].value(0), word);

    // Wrong in the last letter alone, as no word of this list ends in q: "castle" becomes
    // "castlq".
    const QString wrong = word.left(word.size() - 1) + "q";
    panel->answerBox->setText(wrong);
    typeKey(f, Qt::Key_Return, "\r");
    EXPECT_EQ(f->focusWidget(), panel->answerBox);
    EXPECT_TRUE(panel->lastNotice().startsWith("Not quite: " + panel->firstTry->describe() + "."));
    EXPECT_EQ(description(panel->answerBox), panel->lastNotice());
    EXPECT_TRUE(panel->firstTry->describe().contains("(wrong: q)"));
    expectNothingGives(everythingSaid(f), word, "after the first try");

    // The same wrong word again is the second miss, which ends the question. The marks are now
    // read from `boxes`, where the first try had its own in `firstTry`.
    panel->answerBox->setText(wrong);
    typeKey(f, Qt::Key_Return, "\r");
    EXPECT_EQ(f->focusWidget(), panel->tryAnotherButton);
    EXPECT_EQ(description(panel->tryAnotherButton),
              "The word is: " + word + ". You wrote: " + panel->boxes->describe() + ". Missed: 1.");
    EXPECT_EQ(speaker.spoken.size(), 1u) << "nothing said over the screen reader";
}

TEST_F(AccessibilityTest, OptionsAndProgressAreReadAsGroupsAndTablesAndEnterPressesTheFocusedButton)
{
    Form2 *intro = program->showIntro();
    OptionsWindow *options = program->showOptions(intro);
    // The two kinds of question in a group named by their caption.
    for (QRadioButton *b : {options->missingLetterButton, options->wholeWordButton}) {
        // The caption is the name of the group around the buttons, and is repeated in each
        // button's own name.
        EXPECT_EQ(name(b->parentWidget()), "The question:");
        EXPECT_EQ(name(b), "The question: " + b->text());
    }
    int progressAsked = 0;
    QObject::connect(options, &OptionsWindow::progressRequested, [&] { ++progressAsked; });
    // The key goes to the button itself, so the count shows that Enter presses the button with the
    // focus.
    options->progressButton->setFocus();
    QTest::keyClick(options->progressButton, Qt::Key_Return);
    EXPECT_EQ(progressAsked, 1);

    ProgressWindow *progress = program->showProgress(options);
    const struct
    {
        QTableView *table;
        const char *caption;
    } tables[] = {
        {progress->wordTable(), "The words answered so far, the hardest first:"},
        {progress->dayTable(), "The last 14 days:"},
        {progress->letterTable(), "The letters spelled wrong most often in whole words:"},
    };
    for (const auto &t : tables) {
        EXPECT_EQ(name(t.table), t.caption);
        // Tab leaves the table; the arrows move inside.
        EXPECT_FALSE(t.table->tabKeyNavigation()) << t.caption;
        EXPECT_EQ(of(t.table)->role(), QAccessible::Table) << t.caption;
    }
}
