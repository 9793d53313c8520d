/*
 * Checks which words are spoken, when, and how the speaker button shows whether speech can be had.
 * Each test gives the program a speaker through useSpeaker(), starts a quiz on a small word list
 * with startWith(), and answers or clicks. The fake speaker records each request as a list of
 * words, which is compared with the labels on screen, their blanks filled in. Right answers set
 * off a design, which the hook from SetUp() ends so that the next question can come.
 */
#include "app_fixture.h"
#include "platform/speech/espeak_speaker.h"
#include "platform/speech/on_demand_speaker.h"
#include "platform/settings.h"
#include "support/fake_speech.h"

#include <QFile>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
class HearTheWordTest : public AppTest
{
protected:
    QTemporaryDir dir;
    FakeSpeaker speaker;
    Settings settings; // for this run only

    // A right answer draws a design: the mouse ends it once it may.
    void SetUp() override
    {
        eachYield = [this] {
            // The screen is looked up at each yield, because useSpeaker() replaces the program and
            // with it the screen. It is null while no main screen has been opened.
            Form1 *f = program->existingMainScreen();
            if (f && f->designView().doingdesign() && clock.now() - f->designView().design.starttime > 2.8)
                moveMouse(f);
        };
        useSpeaker(speaker);
    }
    void useSpeaker(Speaker &s)
    {
        // The services are filled in before the program is built from them. The new program
        // replaces the old one, so a Form1 pointer taken earlier must not be used after this call.
        services.speaker = &s;
        services.settings = &settings;
        program = std::make_unique<Program>(services, false);
    }
    // A label's word with its blank filled by the missing letter.
    QString whole(QLabel *label) const
    {
        QString w = label->text();
        // With the missing letter "a", a label reading "b_nd" gives "band". The letter belongs to
        // the current question, so the label has to be read before the next one is asked.
        return w.replace('_', program->quiz().missingLetterText());
    }
    QString wrongLetter() const
    {
        // Gives "z" unless that happens to be the right letter, in either case, and "q" then. No
        // word of kList has a "z", so with that list it is "z".
        return program->quiz().missingLetterText().toLower() == "z" ? "q" : "z";
    }
    void answer(Form1 *f, const QString &letter)
    {
        f->questionPanel().Text1()->setText(letter);
        f->questionPanel().Command1()->click();
    }
};

const QByteArray kList = "banana\nband\ncab\ndog\nbeach\nbread\ncabin\n";
} // namespace

TEST_F(HearTheWordTest, TheSpeakerButtonSaysTheWordThenTheHintWordAndLeavesTheFocusInTheBox)
{
    Form1 *f = startWith(kList);
    ASSERT_TRUE(f->questionPanel().hearButton()->isVisible());
    EXPECT_EQ(f->questionPanel().hearButton()->accessibleName(), "Hear the word");
    // Tab reaches it; a click leaves the focus where the letter goes.
    EXPECT_EQ(f->questionPanel().hearButton()->focusPolicy(), Qt::TabFocus);
    EXPECT_TRUE(f->questionPanel().hearButton()->isEnabled());
    // Beside "Go", on the same line.
    EXPECT_EQ(f->questionPanel().hearButton()->y(), f->questionPanel().Command1()->y());
    // The button starts at or beyond the right edge of "Go", so the two do not overlap.
    EXPECT_GE(f->questionPanel().hearButton()->x(),
              f->questionPanel().Command1()->x() + f->questionPanel().Command1()->width());

    // Label2 holds the word asked for and Label6 the hint word; the order here is the order in
    // which they must be said.
    const QStringList question{whole(f->questionPanel().Label2()), whole(f->questionPanel().Label6())};
    for (const char *typed : {"", "x"}) { // before a letter, and with one (the focus stays in the box)
        SCOPED_TRACE(typed);
        // Emptied in each pass, so that one click has to leave exactly one request.
        speaker.spoken.clear();
        f->questionPanel().Text1()->setText(typed);
        QWidget *focused = f->focusWidget();
        ASSERT_EQ(focused, f->questionPanel().Text1());
        // A simulated press and release, not click(): only real mouse events let the focus policy
        // take effect, and click() would leave the focus alone whatever the policy.
        QTest::mouseClick(f->questionPanel().hearButton(), Qt::LeftButton);
        ASSERT_EQ(speaker.spoken.size(), 1u);
        EXPECT_EQ(speaker.spoken[0], question);
        EXPECT_EQ(f->focusWidget(), focused) << (f->focusWidget() ? f->focusWidget()->objectName().toStdString() : "none");
        EXPECT_EQ(f->questionPanel().Text1()->text(), typed);
    }

    // After a wrong answer the second hint word is on screen and said too.
    answer(f, wrongLetter());
    f->questionPanel().hearButton()->click();
    // The last pass of the loop left one request in the list, so this click's is the second.
    ASSERT_EQ(speaker.spoken.size(), 2u);
    EXPECT_EQ(speaker.spoken[1], QStringList({whole(f->questionPanel().Label2()), whole(f->questionPanel().Label6()),
                                              whole(f->questionPanel().Label8())}));
    // Never the missing letter on its own.
    for (const QStringList &said : speaker.spoken)
        EXPECT_FALSE(said.contains(program->quiz().missingLetterText()));
}

TEST_F(HearTheWordTest, ReadEachNewWordAloudSaysEachNewQuestionsWordOnce)
{
    // The option is set first, and the program is then built anew with it on.
    settings.setReadAloud(true);
    useSpeaker(speaker);
    Form1 *f = startWith(kList);
    // The quiz's start asks a question and at once another: only the word
    // shown is heard.
    QCoreApplication::processEvents();
    ASSERT_EQ(speaker.spoken.size(), 1u);
    // Reading aloud says the word alone, without the hint word that the button adds.
    EXPECT_EQ(speaker.spoken.back(), QStringList{whole(f->questionPanel().Label2())});

    // A right answer: a design, then the next question, said once.
    size_t before = speaker.spoken.size();
    answer(f, program->quiz().missingLetterText());
    QCoreApplication::processEvents();
    ASSERT_EQ(speaker.spoken.size(), before + 1);
    EXPECT_EQ(speaker.spoken.back(), QStringList{whole(f->questionPanel().Label2())});

    // Wrong answers say nothing; "Try another" brings a new word, said once.
    before = speaker.spoken.size();
    answer(f, wrongLetter());
    answer(f, wrongLetter());
    // The event loop runs before the count is compared, so that speech queued by a wrong answer
    // would show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(speaker.spoken.size(), before);
    f->questionPanel().Command3()->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(speaker.spoken.size(), before + 1);
    EXPECT_EQ(speaker.spoken.back(), QStringList{whole(f->questionPanel().Label2())});
}

TEST_F(HearTheWordTest, WithTheOptionOffNothingIsSaidUnasked)
{
    // The option is left at its default. The steps go through a first question, a right answer,
    // two wrong ones and "Try another", the same moments that the test above goes through with the
    // option on.
    Form1 *f = startWith(kList);
    answer(f, program->quiz().missingLetterText());
    answer(f, wrongLetter());
    answer(f, wrongLetter());
    f->questionPanel().Command3()->click();
    EXPECT_TRUE(speaker.spoken.empty());
}

TEST_F(HearTheWordTest, WithoutASoundDeviceTheButtonIsDisabledAndTheQuizGoesOnAsEver)
{
    // The real speaker is used here, on an output that reports no device. The text given as the
    // reason is expected again as the button's tooltip.
    FakeAudioOutput noSound;
    noSound.noDevice = QStringLiteral("No sound device was found.");
    EspeakSpeaker espeak(noSound);
    // Reading aloud is on as well, so each new question also tries to speak without being asked.
    // The checks at the end make sure that this brings up no message and does not end the program.
    settings.setReadAloud(true);
    useSpeaker(espeak);

    Form1 *f = startWith(kList);
    EXPECT_TRUE(f->questionPanel().hearButton()->isVisible());
    EXPECT_FALSE(f->questionPanel().hearButton()->isEnabled());
    EXPECT_EQ(f->questionPanel().hearButton()->toolTip(), "No sound device was found.");
    answer(f, program->quiz().missingLetterText());
    EXPECT_EQ(f->questionPanel().Label12()->text(), "1");
    EXPECT_TRUE(program->quiz().awaitinganswer);
    // It takes two wrong answers to the same question to bring Label14 to 1.
    answer(f, wrongLetter());
    answer(f, wrongLetter());
    EXPECT_EQ(f->questionPanel().Label14()->text(), "1");
    f->questionPanel().Command3()->click();
    EXPECT_TRUE(f->questionPanel().Text1()->isEnabled());
    EXPECT_FALSE(f->questionPanel().hearButton()->isEnabled());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(ender.ended());
}

TEST_F(HearTheWordTest, TheButtonGoesWithTheQuestionControls)
{
    // A reason that is not empty makes the speaker unavailable; the button is then disabled and
    // shows the reason as its tooltip.
    speaker.why = QStringLiteral("No espeak-ng voices are installed (the package espeak-ng-data has them).");
    Form1 *f = startWith(kList);
    EXPECT_FALSE(f->questionPanel().hearButton()->isEnabled());
    EXPECT_EQ(f->questionPanel().hearButton()->toolTip(), speaker.why);
    // It comes back with the speaker.
    speaker.why.clear();
    // The field is changed directly, so the test sends the signal that makes the button look at
    // the speaker again.
    emit speaker.availabilityChanged();
    EXPECT_TRUE(f->questionPanel().hearButton()->isEnabled());
    // "*": designs only, no question and no button.
    typeKey(f, Qt::Key_Asterisk, "*");
    EXPECT_FALSE(f->questionPanel().hearButton()->isVisible());
    EXPECT_TRUE(buttonNamed(f, "Command6")->isVisible());
}

TEST_F(HearTheWordTest, SpeechIsMadeOnlyWhenWordsAreToBeSaidOrTheVoicesListed)
{
    // Each case says whether words are read aloud, what is done once the quiz has started, and
    // whether speech has to be made by then.
    const struct
    {
        const char *what;
        bool readAloud;
        std::function<void(Form1 *)> then;
        bool made;
    } cases[] = {
        {"questions asked and answered", false,
         [this](Form1 *f) {
             answer(f, wrongLetter());
             answer(f, wrongLetter());
             f->questionPanel().Command3()->click();
         },
         false},
        {"each new word read aloud", true, [](Form1 *) {}, true},
        {"the speaker button pressed", false, [](Form1 *f) { f->questionPanel().hearButton()->click(); }, true},
        {"the Options window opened", false, [this](Form1 *) { program->showOptions(nullptr); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int made = 0;
        FakeSpeaker *real = nullptr;
        // Stands in for the costly making of a speaker and counts how often it is asked for. The
        // speaker is handed over to onDemand; real only looks at it and stays null if none was
        // made.
        OnDemandSpeaker onDemand([&](QString &) {
            ++made;
            auto s = std::make_unique<FakeSpeaker>();
            real = s.get();
            return s;
        });
        // Set in every pass, because the settings are shared and would otherwise keep the value of
        // the case before.
        settings.setReadAloud(c.readAloud);
        useSpeaker(onDemand);
        Form1 *f = startWith(kList);
        // Until speech is made nothing says it is missing: the button is there to be pressed.
        EXPECT_TRUE(f->questionPanel().hearButton()->isEnabled());
        EXPECT_EQ(f->questionPanel().hearButton()->toolTip(), "Hear the word");
        c.then(f);
        QCoreApplication::processEvents();
        // Exactly 1 where speech is needed: a second making would fail as much as none.
        EXPECT_EQ(made, c.made ? 1 : 0);
        // Opening the Options window makes a speaker without saying a word, so the one request is
        // expected only when reading aloud.
        if (real && c.readAloud) {
            EXPECT_EQ(real->spoken.size(), 1u);
        }
        // The program was given a pointer to onDemand, which is destroyed at the end of this pass,
        // so the program goes first.
        program.reset();
    }
}
