/*
 * Drives the options window through a whole Program, from the click on the introduction screen to
 * the settings, the quiz and the speaker that the choices reach. Each test gets its own temporary
 * folder, and restart() builds a second Program on the same settings file to show what was kept. A
 * fake speaker stands in for sound: its `why` holds the reason speech is missing, empty when there
 * is none. An open window learns of a change to it through availabilityChanged, while a window
 * opened later reads it by itself.
 */
#include "app/options_window.h"
#include "app/progress_window.h"
#include "app_fixture.h"
#include "platform/settings.h"
#include "support/fake_speech.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {
class OptionsWindowTest : public AppTest
{
protected:
    QTemporaryDir dir;
    FakeSpeaker speaker;
    std::unique_ptr<Settings> settings;

    void SetUp() override { restart(); }
    // A new run of the program on the same settings file.
    void restart()
    {
        // The old program goes first: it was built on a raw pointer to the Settings object that
        // the next line destroys.
        program.reset();
        settings = std::make_unique<Settings>(dir.filePath("quillmere.conf"));
        // Both pointers must be in place before the Program below is built from services. The
        // fixture keeps ownership of the two objects.
        services.speaker = &speaker;
        services.settings = settings.get();
        program = std::make_unique<Program>(services, false);
    }
    // Goes through the real button, so its connection is tested as well. The result is null if the
    // click opened nothing.
    OptionsWindow *openOptions()
    {
        program->showIntro()->optionsButton->click();
        return program->options();
    }
};
} // namespace

TEST_F(OptionsWindowTest, OptionsOnTheIntroductionScreenOpensTheWindowWithSpeechOff)
{
    OptionsWindow *o = openOptions();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(o->readAloudBox->text(), "Read each new word aloud");
    EXPECT_FALSE(o->readAloudBox->isChecked());
    EXPECT_EQ(o->sampleButton->text(), "Hear a sample");
    // A second click brings the same window forward.
    intro()->optionsButton->click();
    EXPECT_EQ(program->options(), o);
}

TEST_F(OptionsWindowTest, TheWindowKeepsOneSizeBesideTheIntroductionScreenAndEscClosesIt)
{
    OptionsWindow *o = openOptions();
    ASSERT_NE(o, nullptr);
    const QSize first = o->size();
    EXPECT_EQ(o->minimumSize(), o->maximumSize()) << "one fixed size";
    EXPECT_TRUE(o->screen() == intro()->screen());
    // Overlap is a failure only if both windows fit side by side. With widths of 600 and 300, a
    // screen 1000 wide must keep them apart, while one 800 wide may let them overlap.
    EXPECT_FALSE(o->frameGeometry().intersects(intro()->frameGeometry()) &&
                 intro()->screen()->availableGeometry().width() >=
                     intro()->frameGeometry().width() + o->frameGeometry().width())
        << "beside the introduction screen where there is room";
    typeKey(o, Qt::Key_Escape);
    // Closing may either hide the window or drop it, so a null pointer passes too.
    EXPECT_FALSE(program->options() && program->options()->isVisible());
    // No event loop runs here, so a window given to deleteLater() would linger. This carries out
    // such deletions; `o` may dangle until it is assigned again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Opened again, after the voices are known: the same size.
    o = openOptions();
    EXPECT_EQ(o->size(), first);
}

TEST_F(OptionsWindowTest, TheChoicesAreKeptForTheNextRun)
{
    OptionsWindow *o = openOptions();
    o->readAloudBox->click();
    // findData() gives -1 when no entry has this code.
    const int german = o->languageBox->findData("de");
    ASSERT_GE(german, 0);
    EXPECT_EQ(o->languageBox->itemText(german), "German (de)");
    o->languageBox->setCurrentIndex(german);
    // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so the
    // test has to send it.
    emit o->languageBox->activated(german);
    EXPECT_EQ(speaker.chosen, "de");

    restart();
    // The voice is told the language at the start, before any window opens.
    EXPECT_EQ(speaker.chosen, "de");
    o = openOptions();
    EXPECT_TRUE(o->readAloudBox->isChecked());
    EXPECT_EQ(o->languageBox->currentData().toString(), "de");
    EXPECT_TRUE(program->settings().readAloud());
}

TEST_F(OptionsWindowTest, ALanguageNoLongerInstalledStaysChosenAndSaysSo)
{
    // Set after the program has started but before the window is built, so the window must find a
    // code that no voice offers and make an entry for it.
    settings->setVoiceLanguage("eo");
    OptionsWindow *o = openOptions();
    EXPECT_EQ(o->languageBox->currentData().toString(), "eo");
    EXPECT_EQ(o->languageBox->currentText(), "eo (not installed)");
}

TEST_F(OptionsWindowTest, HearASampleSpeaksTheFirstWordsOfTheList)
{
    program->quiz().readWordList(QStringLiteral(QUILLMERE_DATA_DIR "/wordlist.txt"));
    OptionsWindow *o = openOptions();
    o->sampleButton->click();
    ASSERT_EQ(speaker.spoken.size(), 1u);
    const auto &q = program->quiz();
    // The sample is exactly words[1] and words[2]; words[0] is not spoken.
    EXPECT_EQ(speaker.spoken[0], QStringList({QString::fromStdU32String(q.words[1]),
                                              QString::fromStdU32String(q.words[2])}));
}

TEST_F(OptionsWindowTest, WithoutSpeechTheSampleButtonIsDisabledAndTheWindowSaysWhy)
{
    speaker.why = QStringLiteral("No sound device was found.");
    OptionsWindow *o = openOptions();
    EXPECT_FALSE(o->sampleButton->isEnabled());
    EXPECT_EQ(o->sampleButton->toolTip(), speaker.why);
    // The choice can still be made, for a run that has sound.
    EXPECT_TRUE(o->readAloudBox->isEnabled());
    speaker.why.clear();
    // Clearing `why` alone tells nobody; the signal makes the open window look again.
    emit speaker.availabilityChanged();
    EXPECT_TRUE(o->sampleButton->isEnabled());
    // Missing sound is told inside the window, not in a message box.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(OptionsWindowTest, TheOptionsButtonCoversNoOtherControlOfTheIntroductionScreen)
{
    Form2 *f = program->showIntro();
    f->Command4->click(); // the help box, over the labels
    const QRect options = f->optionsButton->geometry();
    // Direct children only: geometry() is relative to the parent, so a deeper widget's rectangle
    // could not be compared with the button's.
    for (QWidget *w : f->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w == f->optionsButton || !w->isVisible())
            continue;
        EXPECT_FALSE(options.intersects(w->geometry())) << w->objectName().toStdString();
    }
    EXPECT_TRUE(f->rect().contains(options));
}

TEST_F(OptionsWindowTest, BringingBackMissedWordsIsOffUntilTickedKeptForTheNextRunAndProgressOpensItsWindow)
{
    OptionsWindow *o = openOptions();
    EXPECT_EQ(o->bringBackBox->text(), "Bring back the words I miss");
    EXPECT_FALSE(o->bringBackBox->isChecked());
    EXPECT_FALSE(program->quiz().review.enabled);
    o->bringBackBox->click();
    EXPECT_TRUE(program->quiz().review.enabled);

    restart();
    // Checked before the window opens: the program itself must hand the stored choice to the quiz
    // at its start.
    EXPECT_TRUE(program->quiz().review.enabled);
    o = openOptions();
    EXPECT_TRUE(o->bringBackBox->isChecked());
    EXPECT_EQ(o->progressButton->text(), "Progress...");
    o->progressButton->click();
    ASSERT_NE(program->progress(), nullptr);
    EXPECT_TRUE(program->progress()->isVisible());
}

TEST_F(OptionsWindowTest, TheQuestionIsTheMissingLetterUntilTheWholeWordIsChosenWhichNeedsSound)
{
    OptionsWindow *o = openOptions();
    EXPECT_EQ(o->missingLetterButton->text(), "A missing letter");
    EXPECT_EQ(o->wholeWordButton->text(), "The whole word (hear it and spell it)");
    EXPECT_TRUE(o->missingLetterButton->isChecked());
    o->wholeWordButton->click();
    EXPECT_TRUE(program->settings().wholeWord());

    restart();
    speaker.why = QStringLiteral("No sound server is running (PipeWire or PulseAudio).");
    o = openOptions();
    EXPECT_TRUE(o->wholeWordButton->isChecked()) << "kept for a run with sound";
    EXPECT_FALSE(o->wholeWordButton->isEnabled());
    EXPECT_EQ(o->wholeWordButton->toolTip(), speaker.why);
    EXPECT_TRUE(o->missingLetterButton->isEnabled());
    speaker.why.clear();
    emit speaker.availabilityChanged();
    EXPECT_TRUE(o->wholeWordButton->isEnabled());
    o->missingLetterButton->click();
    EXPECT_FALSE(program->settings().wholeWord());
    // Every control still shows whole in the window's one size, none
    // squeezed below its own height, with and without the reason shown.
    for (const bool sound : {true, false}) {
        speaker.why = sound ? QString() : QStringLiteral("No sound server is running (PipeWire or PulseAudio).");
        emit speaker.availabilityChanged();
        // Layout changes wait as posted events; without this the sizes below could be those from
        // before the reason was shown or removed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QWidget *w : o->findChildren<QWidget *>()) {
            if (w->isVisible() && w->parentWidget() == o) {
                EXPECT_TRUE(o->rect().contains(w->geometry())) << w->metaObject()->className();
                // A widget with no minimum size hint reports -1 and passes.
                EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->metaObject()->className() << " " << sound;
            }
        }
    }
}
