/*
 * Drives the panel that asks for a whole word the way a child would, by keys and clicks, and
 * checks what is said, shown and counted. ask() puts a question and lets the event loop run so
 * that it is spoken; answer() types and presses Enter. A question allows two tries: a first wrong
 * answer is marked and the word said again, a second one shows the word and counts a miss.
 * Outcomes are read from signal spies and from the counts in the quiz, which the panel shares with
 * the tests.
 */
#include "app/letter_boxes.h"
#include "app/whole_word_panel.h"
#include "platform/core/random.h"
#include "support/fake_speech.h"
#include "quiz/quiz.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// The panel on a window of its own, with a list of one word, "banana",
// whose sentence is "The monkey peeled a banana."; everything it says goes
// to a fake speaker.
class WholeWordPanelTest : public ::testing::Test
{
protected:
    WholeWordPanelTest()
    {
        // Index 0 is an empty entry and is not counted in numofwords. With one real word, the
        // random choice in ask() can only fall on "banana".
        quiz.words = {U"", U"banana"};
        quiz.numofwords = 1;
        quiz.sentences.readText("banana\tThe monkey peeled a banana.\n");
        window.resize(1000, 700);
        // The window must be shown, since isVisible() and hasFocus() are false for a control in a
        // hidden one.
        window.show();
    }

    // A new question, and the event loop's turn in which it is said.
    void ask()
    {
        // The panel does not speak within ask() but from the event loop, so the events are
        // processed before a test looks at what was said.
        panel.ask(quiz.findWholeWord(random));
        QApplication::processEvents();
    }
    // Typed into the answer box as keys, then Enter.
    void answer(const QString &word)
    {
        // Splitting at an empty string gives single characters, with empty pieces at both ends
        // that are dropped. An empty word therefore sends Enter alone.
        for (const QString &letter : word.split(QString(), Qt::SkipEmptyParts)) {
            // A line edit takes what is typed from the event's text, so the key code need not fit
            // the letter.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
            QApplication::sendEvent(panel.answerBox, &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(panel.answerBox, &enter);
    }

    Quiz quiz;
    Random random;
    FakeSpeaker speaker;
    QWidget window;
    // Declared after the quiz, speaker and window it is built on, and so destroyed before them. In
    // going it leaves its parent's list of children, so the window does not delete it a second
    // time.
    WholeWordPanel panel{quiz, speaker, &window};
    QSignalSpy rights{&panel, &WholeWordPanel::right};
    QSignalSpy misses{&panel, &WholeWordPanel::missed};
    QSignalSpy others{&panel, &WholeWordPanel::tryAnother};
};

// What one question says, in this order; hearing it again gives the same three parts.
const QStringList kDictation{"banana", "The monkey peeled a banana.", "banana"};
} // namespace

TEST_F(WholeWordPanelTest, SaysTheWordItsSentenceAndTheWordAgainAndShowsABoxALetter)
{
    ask();
    ASSERT_EQ(speaker.spoken.size(), 1u);
    EXPECT_EQ(speaker.spoken[0], kDictation);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.boxes->boxes().size(), 6u);
    EXPECT_TRUE(panel.answerBox->hasFocus());
    EXPECT_FALSE(panel.goButton->isEnabled()) << "nothing typed yet";

    QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QApplication::sendEvent(panel.answerBox, &b);
    EXPECT_EQ(panel.boxes->describe(), "b _ _ _ _ _");
    EXPECT_TRUE(panel.goButton->isEnabled());

    panel.hearButton->click();
    ASSERT_EQ(speaker.spoken.size(), 2u);
    EXPECT_EQ(speaker.spoken[1], kDictation);
    // Listening again is not a try.
    EXPECT_EQ(rights.count() + misses.count(), 0);
}

TEST_F(WholeWordPanelTest, RightTheFirstTimeIsCountedAndTellsTheMainScreen)
{
    ask();
    // The capital does not count against the answer.
    answer(QStringLiteral("Banana"));
    ASSERT_EQ(rights.count(), 1);
    // The signal's value tells whether a first try had gone wrong: false here, true after a second
    // try.
    EXPECT_FALSE(rights[0][0].toBool());
    EXPECT_EQ(quiz.numcorrect, 1);
    EXPECT_EQ(quiz.numhints, 0);
    EXPECT_FALSE(quiz.awaitinganswer);
}

TEST_F(WholeWordPanelTest, AWrongAnswerIsMarkedAndSaidAgainThenRightAtTheSecondTry)
{
    ask();
    answer(QStringLiteral("banna"));
    EXPECT_EQ(rights.count() + misses.count(), 0);
    EXPECT_TRUE(panel.firstTry->isVisible());
    // The typed letters are lined up with the word and not compared place by place. "banna" lacks
    // only the fourth letter, so the "n a" after it still counts as right.
    EXPECT_EQ(panel.firstTry->describe(), "b a n (missing) n a");
    EXPECT_TRUE(panel.tryAgain->isVisible());
    EXPECT_EQ(panel.tryAgain->text(), "Listen and try again.");
    EXPECT_TRUE(panel.answerBox->text().isEmpty());
    EXPECT_TRUE(panel.answerBox->hasFocus());
    ASSERT_EQ(speaker.spoken.size(), 2u);
    EXPECT_EQ(speaker.spoken[1], kDictation);

    answer(QStringLiteral("banana"));
    ASSERT_EQ(rights.count(), 1);
    EXPECT_TRUE(rights[0][0].toBool());
    EXPECT_EQ(quiz.numcorrect, 1);
    // Right at the second try still counts as correct, with one hint noted beside it.
    EXPECT_EQ(quiz.numhints, 1);
}

TEST_F(WholeWordPanelTest, ASecondWrongAnswerShowsAndSaysTheWordAndCountsAMiss)
{
    ask();
    answer(QStringLiteral("banena"));
    answer(QStringLiteral("bananna"));
    ASSERT_EQ(misses.count(), 1);
    EXPECT_EQ(rights.count(), 0);
    EXPECT_EQ(quiz.nummissed, 1);
    // The first try stays on show while the boxes hold the second: one letter put for another
    // there, one "n" too many here.
    EXPECT_EQ(panel.firstTry->describe(), "b a n (wrong: e) n a");
    EXPECT_EQ(panel.boxes->describe(), "b a n a (too many: n) n a");
    EXPECT_FALSE(panel.tryAgain->isVisible());
    EXPECT_TRUE(panel.revealLabel->isVisible());
    EXPECT_EQ(panel.revealLabel->text(), "The word is:  banana");
    // Now the word alone is said, without its sentence.
    EXPECT_EQ(speaker.spoken.back(), QStringList{"banana"});
    EXPECT_FALSE(panel.answerBox->isEnabled());
    EXPECT_FALSE(panel.goButton->isVisible());

    // Enter again is no third try.
    answer(QStringLiteral("banana"));
    EXPECT_EQ(quiz.numcorrect, 0);
    EXPECT_TRUE(panel.tryAnotherButton->isVisible());
    panel.tryAnotherButton->click();
    EXPECT_EQ(others.count(), 1);
}

TEST_F(WholeWordPanelTest, EnterWithNothingTypedIsNoTry)
{
    ask();
    // Spaces alone count as nothing typed: no mark appears and nothing is said again.
    answer(QStringLiteral("   "));
    answer(QString());
    EXPECT_EQ(rights.count() + misses.count(), 0);
    EXPECT_FALSE(panel.firstTry->isVisible());
    EXPECT_EQ(speaker.spoken.size(), 1u);
}

TEST_F(WholeWordPanelTest, OnlyTheQuestionStillAskedIsSaidAndAWordWithoutASentenceIsSaidAlone)
{
    quiz.sentences.clear();
    // The event loop gets no turn after this question, so its words are still waiting when the
    // next one replaces it. Only one dictation may come out.
    panel.ask(quiz.findWholeWord(random));
    ask();
    ASSERT_EQ(speaker.spoken.size(), 1u);
    EXPECT_EQ(speaker.spoken[0], QStringList{"banana"});
}

TEST_F(WholeWordPanelTest, WithoutSoundTheSpeakerButtonIsGreyAndSaysWhy)
{
    speaker.why = QStringLiteral("No sound server is running (PipeWire or PulseAudio).");
    ask();
    EXPECT_FALSE(panel.hearButton->isEnabled());
    EXPECT_EQ(panel.hearButton->toolTip(), speaker.why);
    speaker.why.clear();
    // The panel looks at the reason again when this signal comes, so it is sent after the reason
    // has been cleared.
    emit speaker.availabilityChanged();
    EXPECT_TRUE(panel.hearButton->isEnabled());
}

TEST_F(WholeWordPanelTest, SitsInTheMiddleOfItsWindowClearOfTheCountersAndFollowsItsSize)
{
    ask();
    const QRect inWindow = panel.geometry();
    EXPECT_GT(inWindow.left(), 200) << "the counters' column at the left stays clear";
    EXPECT_NEAR(inWindow.center().x(), window.width() / 2, 1);
    window.resize(1400, 900);
    // Half of 1400 is 700; the 1 allows for rounding to whole pixels.
    EXPECT_NEAR(panel.geometry().center().x(), 700, 1);
    // A child's geometry is given in the panel's own coordinates, so it is compared with rect()
    // and not with geometry().
    for (QWidget *w : {static_cast<QWidget *>(panel.answerBox), static_cast<QWidget *>(panel.goButton),
                       static_cast<QWidget *>(panel.hearButton), static_cast<QWidget *>(panel.boxes)})
        EXPECT_TRUE(panel.rect().contains(w->geometry())) << w->objectName().toStdString();
}

TEST_F(WholeWordPanelTest, TheSpaceOfAnEntryOfTwoWordsIsAGapBetweenItsBoxes)
{
    quiz.words = {U"", U"ice cream"};
    ask();
    EXPECT_EQ(panel.boxes->describe(), "_ _ _ (space) _ _ _ _ _");
    panel.answerBox->setText(QStringLiteral("ice c"));
    EXPECT_EQ(panel.boxes->describe(), "i c e (space) c _ _ _ _");
    // While typing, each character simply takes the next place. Eight letters fill eight of the
    // nine places and the last stays open.
    panel.answerBox->setText(QStringLiteral("icecream"));
    EXPECT_EQ(panel.boxes->describe(), "i c e c r e a m _") << "a letter where the space belongs is a letter";
    panel.answerBox->clear();
    answer(QStringLiteral("ice creem"));
    EXPECT_EQ(panel.firstTry->describe(), "i c e (space) c r e (wrong: e) m");
    // Only Enter lines the answer up with the word, so the same "icecream" now shows the space as
    // what was left out.
    answer(QStringLiteral("icecream"));
    EXPECT_EQ(panel.boxes->describe(), "i c e (missing) c r e a m");
}
