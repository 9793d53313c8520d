#include "app/letter_boxes.h"
#include "app/whole_word_panel.h"
#include "app_fixture.h"
#include "quiz/record_file.h"
#include "support/fake_speech.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
// The program with the whole word chosen in Options, a fake speaker and a
// list whose words hold the letters of the design keys (S, L, C, R, P, B,
// Q, K, X), with sentences for all but "quick".
class WholeWordSessionTest : public AppTest
{
protected:
    QTemporaryDir dir;
    FakeSpeaker speaker;

    void SetUp() override
    {
        services.speaker = &speaker;
        services.recordFolder = dir.filePath(QStringLiteral("records"));
        settings.setWholeWord(true);
        program = std::make_unique<Program>(services, false);
        // A right answer draws a design: the mouse ends it once it may.
        eachYield = [this] {
            Form1 *f = program->existingMainScreen();
            if (f && f->designView().doingdesign() && clock.now() - f->designView().design.starttime > 2.8)
                moveMouse(f);
        };
    }

    Form1 *start()
    {
        QFile sentences(listFolder.filePath(QStringLiteral("list.sentences.txt")));
        EXPECT_TRUE(sentences.open(QIODevice::WriteOnly));
        sentences.write("castle\tThe king lives in a castle.\nparrot\tThe parrot can talk.\n"
                        "black\tThe cat is black.\nfox\tThe fox ran away.\nbox\tThe toys are in the box.\n");
        sentences.close();
        Form1 *f = startWith("castle\nparrot\nblack\nquick\nfox\nbox\n");
        QCoreApplication::processEvents(); // the question is said once the program is back in its loop
        return f;
    }
    QString word() const { return program->quiz().wholeword; }
    // What the question about `w` says.
    QStringList dictation(const QString &w) const
    {
        const QString sentence = program->quiz().sentences.sentenceFor(w);
        return sentence.isEmpty() ? QStringList{w} : QStringList{w, sentence, w};
    }
    // Typed key by key into the focused control, then Enter.
    void type(Form1 *f, const QString &text)
    {
        for (const QChar c : text)
            typeKey(f, Qt::Key_unknown, QString(c));
        typeKey(f, Qt::Key_Return, QStringLiteral("\r"));
        QCoreApplication::processEvents();
    }
};
} // namespace

TEST_F(WholeWordSessionTest, EachWordIsSaidWithItsSentenceAndRightAtOnceAtTheSecondTryAndMissedAreCounted)
{
    Form1 *f = start();
    ASSERT_NE(f, nullptr);
    WholeWordPanel *panel = f->questionPanel().wholeWordPanel();
    EXPECT_TRUE(panel->isVisible());
    for (QWidget *classic :
         {static_cast<QWidget *>(f->questionPanel().Label1()), static_cast<QWidget *>(f->questionPanel().Label2()),
          static_cast<QWidget *>(f->questionPanel().Label6()), static_cast<QWidget *>(f->questionPanel().Text1()),
          static_cast<QWidget *>(f->questionPanel().hearButton()),
          static_cast<QWidget *>(f->questionPanel().Command1())})
        EXPECT_FALSE(classic->isVisible()) << classic->objectName().toStdString();
    EXPECT_TRUE(f->questionPanel().Label12()->isVisible()) << "the counters stay";
    // The quiz's start asks twice; only the question on screen is said.
    ASSERT_EQ(speaker.spoken.size(), 1u);
    EXPECT_EQ(speaker.spoken[0], dictation(word()));
    EXPECT_EQ(int(panel->boxes->boxes().size()), word().size());
    EXPECT_TRUE(panel->answerBox->hasFocus());

    // Right the first time, in capitals: the design, then the next question, said.
    std::vector<QString> asked{word()};
    type(f, word().toUpper());
    EXPECT_EQ(f->questionPanel().Label12()->text(), "1");
    EXPECT_GE(speaker.stops, 1) << "the design stops the speech";
    EXPECT_FALSE(f->designView().doingdesign());
    EXPECT_TRUE(panel->isVisible());
    asked.push_back(word());
    EXPECT_EQ(speaker.spoken.back(), dictation(word()));

    // Wrong, said again; then right.
    const size_t before = speaker.spoken.size();
    type(f, word() + QStringLiteral("s"));
    EXPECT_TRUE(panel->firstTry->isVisible());
    EXPECT_TRUE(panel->firstTry->describe().endsWith(QStringLiteral("(too many: s)")));
    ASSERT_EQ(speaker.spoken.size(), before + 1);
    EXPECT_EQ(speaker.spoken.back(), dictation(word()));
    EXPECT_FALSE(f->designView().doingdesign()) << "no design key was taken from the typing";
    type(f, word());
    EXPECT_EQ(f->questionPanel().Label12()->text(), "2");
    EXPECT_EQ(f->questionPanel().Label13()->text(), "1");
    asked.push_back(word());

    // Wrong twice: the word shown and said, a miss; "Try another".
    const QString missed = word();
    type(f, QStringLiteral("xx"));
    type(f, QStringLiteral("plq"));
    EXPECT_EQ(f->questionPanel().Label14()->text(), "1");
    EXPECT_EQ(panel->revealLabel->text(), "The word is:  " + missed);
    EXPECT_EQ(speaker.spoken.back(), QStringList{missed});
    EXPECT_FALSE(f->designView().doingdesign());
    EXPECT_FALSE(buttonNamed(f, "Command6")->isVisible()) << "still the quiz";
    panel->tryAnotherButton->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel->revealLabel->isVisible());
    EXPECT_EQ(speaker.spoken.back(), dictation(word()));

    // The record: three whole-word answers, one of each kind, and the letters got wrong.
    const AnswerRecord &record = program->quiz().review.record();
    AnswerCounts spelled;
    for (const auto &[w, answers] : record.words) {
        spelled.rightFirst += answers.spelled.rightFirst;
        spelled.afterHint += answers.spelled.afterHint;
        spelled.missed += answers.spelled.missed;
        EXPECT_EQ(answers.missingLetter().answers(), 0);
    }
    EXPECT_EQ(spelled.rightFirst, 1);
    EXPECT_EQ(spelled.afterHint, 1);
    EXPECT_EQ(spelled.missed, 1);
    EXPECT_EQ(record.mistakes.at(QStringLiteral("+s")).count, 1);
    QFile file(program->quiz().review.journalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("\t" + missed.toUtf8() + "\tword\twhole\tmissed\t")) << text.toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(WholeWordSessionTest, TheMissingLetterIsAskedWhileNothingCanBeHeardOrWhenTheChoiceIsOff)
{
    speaker.why = QStringLiteral("No sound server is running (PipeWire or PulseAudio).");
    Form1 *f = start();
    EXPECT_TRUE(f->questionPanel().Label2()->isVisible());
    EXPECT_TRUE(f->questionPanel().Text1()->isVisible());
    EXPECT_FALSE(f->questionPanel().wholeWordPanel()->isVisible());

    // The sound is back: the next question is the whole word.
    speaker.why.clear();
    f->questionPanel().Command3()->click();
    EXPECT_TRUE(f->questionPanel().wholeWordPanel()->isVisible());
    EXPECT_FALSE(f->questionPanel().Label2()->isVisible());

    // Chosen off: the missing letter again, exactly as before.
    settings.setWholeWord(false);
    f->questionPanel().wholeWordPanel()->tryAnotherButton->click();
    EXPECT_FALSE(f->questionPanel().wholeWordPanel()->isVisible());
    EXPECT_TRUE(f->questionPanel().Label2()->isVisible());
    EXPECT_TRUE(f->questionPanel().Text1()->hasFocus());
    EXPECT_EQ(f->questionPanel().Label2()->text().count('_'), 1);
}

TEST_F(WholeWordSessionTest, AVoiceStillGettingReadyAsksTheWholeWordAndSaysItOnceReady)
{
    speaker.why = QStringLiteral("The voice is getting ready.");
    speaker.startingUp = true;
    Form1 *f = start();
    EXPECT_TRUE(f->questionPanel().wholeWordPanel()->isVisible());
    EXPECT_FALSE(f->questionPanel().Label2()->isVisible());
    ASSERT_EQ(speaker.spoken.size(), 1u) << "asked for at once, said once the voice is ready";
    EXPECT_EQ(speaker.spoken[0], dictation(word()));
    EXPECT_FALSE(f->questionPanel().wholeWordPanel()->hearButton->isEnabled());
    speaker.why.clear();
    speaker.startingUp = false;
    emit speaker.availabilityChanged();
    EXPECT_TRUE(f->questionPanel().wholeWordPanel()->hearButton->isEnabled());
}

TEST_F(WholeWordSessionTest, StarLeavesTheQuestionForDesignsAndTakesThePanelAway)
{
    Form1 *f = start();
    ASSERT_TRUE(f->questionPanel().wholeWordPanel()->isVisible());
    // Typed anywhere on the question, as the key commands have always taken it.
    typeKey(f, Qt::Key_Asterisk, QStringLiteral("*"));
    EXPECT_TRUE(buttonNamed(f, "Command6")->isVisible());
    EXPECT_FALSE(f->questionPanel().wholeWordPanel()->isVisible());
    EXPECT_FALSE(f->questionPanel().Label12()->isVisible());
}
