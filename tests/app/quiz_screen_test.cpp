#include "app_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
class QuizScreenTest : public AppTest
{
protected:
    QTemporaryDir dir;

    // A right answer draws a design: the mouse ends it once it may.
    void SetUp() override
    {
        eachYield = [this] {
            Form1 *f = program->existingMainScreen();
            if (f && f->designView().doingdesign() && clock.now() - f->designView().design.starttime > 2.8)
                moveMouse(f);
        };
    }


    QString wrongLetter() const
    {
        const QString right = program->quiz().missingLetterText().toLower();
        return right == "z" ? "q" : "z";
    }
    void answer(Form1 *f, const QString &letter)
    {
        f->questionPanel().Text1()->setText(letter);
        f->questionPanel().Command1()->click();
    }
};
} // namespace

TEST_F(QuizScreenTest, QuestionShowsTheWordAndTheFirstHintWithTheSameLetterBlanked)
{
    Form1 *f = startWith("banana\nband\ncab\ndog\n");
    const QString letter = program->quiz().missingLetterText();
    EXPECT_TRUE(letter == "a" || letter == "b");
    EXPECT_EQ(f->questionPanel().Label2()->text().count('_'), 1);
    EXPECT_EQ(f->questionPanel().Label6()->text().count('_'), 1);
    QString word = f->questionPanel().Label2()->text();
    word.replace('_', letter);
    EXPECT_TRUE(QStringList({"banana", "band", "cab"}).contains(word));
    EXPECT_NE(f->questionPanel().Label2()->text(), f->questionPanel().Label6()->text());
    EXPECT_TRUE(program->quiz().awaitinganswer);
    EXPECT_TRUE(f->questionPanel().Text1()->isEnabled());
    EXPECT_FALSE(f->questionPanel().Command1()->isVisible());
    // The window was cleared to its background before the question appeared.
    EXPECT_FALSE(f->questionPanel().Timer1().enabled());
}

TEST_F(QuizScreenTest, TypingALetterShowsGoAndASpaceEmptiesTheBox)
{
    Form1 *f = startWith("banana\nband\ncab\ndog\n");
    f->questionPanel().Text1()->setText("x");
    EXPECT_TRUE(f->questionPanel().Command1()->isVisible());
    f->questionPanel().Text1()->setText(" ");
    EXPECT_EQ(f->questionPanel().Text1()->text(), "");
    EXPECT_FALSE(f->questionPanel().Command1()->isVisible());
}

TEST_F(QuizScreenTest, ADigitASpaceOrAMarkTypedIsNotATryButAMarkTheListHoldsIs)
{
    Form1 *f = startWith("banana\nband\ncab\ndog\ndon't\n");
    for (QChar typed : {QChar('5'), QChar(' '), QChar('?')}) {
        typeKey(f, Qt::Key_unknown, typed);
        EXPECT_EQ(f->questionPanel().Text1()->text(), "") << int(typed.unicode());
        EXPECT_FALSE(f->questionPanel().Command1()->isVisible()) << int(typed.unicode());
        typeKey(f, Qt::Key_Return, "\r");
        EXPECT_FALSE(f->questionPanel().Label9()->isVisible()) << "no try: " << int(typed.unicode());
    }
    EXPECT_EQ(program->quiz().nummissed, 0);
    // An apostrophe is in a word of the list: it can be the letter asked for.
    f->questionPanel().Text1()->setText("'");
    EXPECT_TRUE(f->questionPanel().Command1()->isVisible());
}

TEST_F(QuizScreenTest, TwoWrongAnswersBringTheSecondHintThenTheAnswer)
{
    Form1 *f = startWith("banana\nband\ncab\ndog\n");
    answer(f, wrongLetter());
    EXPECT_TRUE(f->questionPanel().Label9()->isVisible());
    EXPECT_TRUE(f->questionPanel().Label8()->isVisible());
    EXPECT_EQ(f->questionPanel().Label8()->text(), f->questionPanel().hintwords[3]);
    EXPECT_EQ(f->questionPanel().Text1()->text(), "");
    EXPECT_FALSE(f->questionPanel().Command1()->isVisible());

    answer(f, wrongLetter());
    EXPECT_TRUE(f->questionPanel().Label3()->isVisible());
    // The whole word, its letter in place, beside the line; "Try another" clear of it.
    QString whole = f->questionPanel().Label2()->text();
    whole.replace('_', program->quiz().missingLetterText());
    EXPECT_EQ(f->questionPanel().Label4()->text(), whole);
    EXPECT_GE(f->questionPanel().Label4()->width(),
              f->questionPanel().Label4()->fontMetrics().horizontalAdvance(whole));
    EXPECT_GE(f->questionPanel().Command3()->x(),
              f->questionPanel().Label4()->x() + f->questionPanel().Label4()->width());
    EXPECT_TRUE(f->questionPanel().Command3()->isVisible());
    EXPECT_FALSE(f->questionPanel().Text1()->isEnabled());
    EXPECT_TRUE(f->questionPanel().Text1()->isVisible());
    EXPECT_EQ(f->questionPanel().Label14()->text(), "1");
    EXPECT_EQ(f->questionPanel().Label12()->text(), "0");

    // "Try another": a fresh question with the box enabled and the extras gone.
    f->questionPanel().Command3()->click();
    EXPECT_TRUE(f->questionPanel().Text1()->isEnabled());
    EXPECT_FALSE(f->questionPanel().Command3()->isVisible());
    EXPECT_FALSE(f->questionPanel().Label9()->isVisible());
    EXPECT_FALSE(f->questionPanel().Label8()->isVisible());
    EXPECT_FALSE(f->questionPanel().Label3()->isVisible());
}

TEST_F(QuizScreenTest, InstructionLineGoesAfterTheThirdRightAnswerWithoutTheSecondHint)
{
    Form1 *f = startWith("banana\nband\ncab\ndog\n");
    for (int k = 1; k <= 3; ++k) {
        // A right answer after the second hint never clears the line.
        answer(f, wrongLetter());
        answer(f, program->quiz().missingLetterText());
        EXPECT_EQ(f->questionPanel().Label13()->text(), QString::number(k));
        // The design of the right answer ended with the mouse; a new question is up.
        EXPECT_TRUE(program->quiz().awaitinganswer);
    }
    EXPECT_EQ(f->questionPanel().Label1()->text(), "Type the missing letter.");
    answer(f, program->quiz().missingLetterText());
    EXPECT_EQ(f->questionPanel().Label12()->text(), "4");
    EXPECT_EQ(f->questionPanel().Label1()->text(), "");
}

TEST_F(QuizScreenTest, LetsGetOnWithItReplacesARevealedQuestionAndKeepsTheCounters)
{
    Form1 *f = startWith("banana\nband\ncab\ndog\n");
    answer(f, wrongLetter());
    answer(f, wrongLetter());
    buttonNamed(f, "Command8")->click();
    intro()->Command1->click();
    EXPECT_TRUE(f->questionPanel().Text1()->isEnabled());
    EXPECT_EQ(f->questionPanel().Label14()->text(), "1");
    EXPECT_FALSE(f->questionPanel().Label4()->isVisible());
}

TEST_F(QuizScreenTest, BackspaceEmptiesTheAnswerBox)
{
    Form1 *f = startWith("banana\nband\ncab\ndog\n");
    f->questionPanel().Text1()->setText("q");
    f->questionPanel().Text1()->setFocus();
    typeKey(f, Qt::Key_Backspace, "\b");
    EXPECT_EQ(f->questionPanel().Text1()->text(), "");
}

TEST_F(QuizScreenTest, AListThatCannotGiveAQuestionEndsTheProgramWithItsMessage)
{
    clock.perRead = 0.01; // the search gives up after 5 s of this clock
    startWith("cat\ndog\n");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0], "Letters do not occur in enough words in this text file.");
    EXPECT_GE(ender.count, 1);
}

TEST_F(QuizScreenTest, AListThatCannotGiveAQuestionSearchesOnceAndEndsOnlyWhenItsMessageIsClosed)
{
    clock.perRead = 0.01;
    // As a person reads it: the program goes on while the message is up.
    dialogs.messagesStayOpen = true;
    startWith("cat\ndog\n");
    // The quiz's start asks twice in a row; once no question can be made,
    // no second search keeps the message from its OK, and no second message follows.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(ender.count, 0);
    dialogs.closeMessages();
    EXPECT_EQ(ender.count, 1);
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(QuizScreenTest, NoHintWordShowsTheErrorScreenUntilXIsPressed)
{
    // Every reading of the clock moves it six seconds on: the hint search
    // gives up at its first look at the time.
    clock.perRead = 6;
    int keys = 0;
    eachYield = [&] {
        FormWindow *window = program->existingMainScreen();
        if (!program->quiz().wordlisterror || keys == 2)
            return;
        if (keys++ == 0)
            typeKey(window, Qt::Key_A, "a");
        else
            typeKey(window, Qt::Key_X, "X");
    };
    Form1 *f = startWith("aa\naa\naa\n");
    EXPECT_TRUE(program->quiz().wordlisterror);
    EXPECT_EQ(ender.count, 1); // the X key, not the "a" before it
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(f->questionPanel().Label2()->isVisible());
    EXPECT_FALSE(f->questionPanel().Text1()->isVisible());
    EXPECT_FALSE(buttonNamed(f, "Command2")->isVisible());
    // The error text is printed in black on the window.
    int black = 0;
    for (int y = 0; y < f->image().height(); ++y)
        for (int x = 0; x < f->image().width(); ++x)
            black += f->image().pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_GT(black, 100);
}

TEST_F(QuizScreenTest, MissingDefaultWordListIsReportedByName)
{
    services.programFolder = dir.path();
    clock.perRead = 0.01;
    program->showIntro()->Command1->click();
    // The test design is missing from that folder too; start-up goes on.
    ASSERT_GE(dialogs.messages.size(), 3);
    EXPECT_TRUE(dialogs.messages[0].contains("wordlist.txt"));
    EXPECT_EQ(dialogs.messages[1], "That file could not be found.");
    EXPECT_EQ(dialogs.messages[2], "Letters do not occur in enough words in this text file.");
}

TEST_F(QuizScreenTest, ChangeWordListSizesTheLabelsFromTheChosenList)
{
    const QString path = dir.filePath("long.txt");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("abcdefghijklmnopqrstuvwxy\nabc\nabd\nabe\n"); // longest 25 characters
    f.close();
    dialogs.paths.push_back(path);
    program->showIntro()->Command3->click();
    EXPECT_EQ(dialogs.requests.at(0).filter, "Word lists (*.txt *.kvtml)|*.txt;*.kvtml");
    EXPECT_EQ(dialogs.requests.at(0).title, "Choose a word list");
    EXPECT_EQ(program->quiz().numofwords, 4);
    EXPECT_FALSE(program->quiz().introdismissed);
    intro()->Command1->click();
    Form1 *main = program->existingMainScreen();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->questionPanel().Label2()->font().pointSizeF(), 18);
}

// "_ere" with the hint "t_ins" in a list that holds here, were, thins and
// twins: h and w each make both words entries of the list.
TEST_F(QuizScreenTest, ALetterThatMakesEveryShownWordAnEntryIsRightAndOneThatFitsOnlyOneIsWrong)
{
    Form1 *f = startWith("here\nwere\nthins\ntwins\nwhen\nhen\n");
    // Questions until one blanks the first letter of "here" or "were" with a
    // hint from "thins" or "twins": only then do two letters fit.
    for (int k = 0; k < 400; ++k) {
        const QString q = f->questionPanel().Label2()->text(), h = f->questionPanel().Label6()->text();
        if ((q == "_ere") && (h == "t_ins"))
            break;
        f->questionPanel().Command3()->click(); // "Try another" asks afresh
    }
    ASSERT_EQ(f->questionPanel().Label2()->text(), "_ere");
    ASSERT_EQ(f->questionPanel().Label6()->text(), "t_ins");
    const QString removed = program->quiz().missingLetterText();
    const QString other = removed == "h" ? "w" : "h";
    answer(f, other);
    EXPECT_EQ(program->quiz().numcorrect, 1);
    EXPECT_EQ(f->questionPanel().Label12()->text(), "1");
}

TEST_F(QuizScreenTest, ALetterThatFitsTheWordButNotTheHintIsWrong)
{
    // "_ere": h and w fit the word, but only the removed letter fits "_ate"
    // ("hate"; "wate" is no entry), and only it fits "t_ins" never: the hint
    // comes from a word that holds the letter once.
    Form1 *f = startWith("here\nwere\nhate\nhit\nhop\nwax\nwig\n");
    for (int k = 0; k < 2000; ++k) {
        if (f->questionPanel().Label2()->text() == "_ere" && program->quiz().missingLetterText() == "h" &&
            f->questionPanel().Label6()->text() == "_ate")
            break;
        f->questionPanel().Command3()->click();
    }
    ASSERT_EQ(f->questionPanel().Label2()->text(), "_ere");
    ASSERT_EQ(f->questionPanel().Label6()->text(), "_ate");
    answer(f, "w");
    EXPECT_EQ(program->quiz().numcorrect, 0);
    EXPECT_TRUE(f->questionPanel().Label9()->isVisible()); // the second hint: a first wrong answer
}

TEST_F(QuizScreenTest, AnswersAreRecordedInTheJournalAndLinesThatCannotBeReadAreToldOnce)
{
    services.recordFolder = dir.filePath("records");
    program = std::make_unique<Program>(services, false);
    Form1 *f = startWith("banana\nband\ncab\nbad\nable\n");
    answer(f, wrongLetter());
    answer(f, wrongLetter());
    const QString file = program->quiz().review.journalFile();
    QFile journal(file);
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray text = journal.readAll();
    journal.close();
    EXPECT_TRUE(text.contains("\tmissed\t")) << text.toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // The next run finds a line it cannot read: one message (at the latest
    // with the first answer), and the quiz goes on with the answer kept.
    ASSERT_TRUE(journal.open(QIODevice::Append));
    journal.write("not a line of answers\n");
    journal.close();
    program = std::make_unique<Program>(services, false);
    f = startWith("banana\nband\ncab\nbad\nable\n");
    EXPECT_TRUE(f->questionPanel().Label2()->isVisible());
    answer(f, wrongLetter());
    EXPECT_EQ(dialogs.messages, QStringList{"1 line of the record could not be read; every other answer is kept."});
    answer(f, wrongLetter());
    EXPECT_EQ(dialogs.messages.size(), 1);
    int missed = 0;
    for (const auto &w : program->quiz().review.record().words)
        missed += w.second.missed;
    EXPECT_EQ(missed, 2);
}
