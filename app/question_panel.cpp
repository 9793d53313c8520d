#include "app/question_panel.h"

#include <QCoreApplication>

#include "app/accessibility.h"
#include "app/main_screen_text.h"
#include "app/screen_fit.h"
#include "app/spoken_question.h"
#include "app/whole_word_panel.h"
#include "app/word_list_reading.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/form_window.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/speaker_icon.h"
#include "platform/speech/speaker.h"
#include "platform/twips.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <algorithm>

QuestionPanel::QuestionPanel(FormWindow &window, Quiz &quiz, Speaker *speaker, Settings *settings, Dialogs &dialogs,
                             WakeUps &wakeUps, const Clock &clock, Random &random)
    : m_window(window), m_quiz(quiz), m_speaker(speaker), m_settings(settings), m_dialogs(dialogs), m_clock(clock),
      m_random(random), m_timer1(wakeUps, [this] { Timer1_Timer(); })
{
    createControls();
}

void QuestionPanel::createControls()
{
    using P = QuestionPanel;
    using namespace ControlStyle;
    // In the order Tab moves the focus. Place and size in twips: left, top, width, height.
    makeControls<QuestionPanel>(
        this, &m_window, "Form1",
        {
            {&P::m_label1, "Label1", QT_TRANSLATE_NOOP("Form1", "Type the missing letter."), {1800, 120, 5895, 615},
             kArial, 27.75, kCentre},
            {&P::m_label2, "Label2", "", {2520, 4920, 7575, 855}, kArial, 36, kCentre},
            {&P::m_label6, "Label6", "", {2520, 6000, 7575, 855}, kArial, 36, kCentre},
            {&P::m_label9, "Label9", QT_TRANSLATE_NOOP("Form1", "Here is one more hint."), {240, 2760, 4095, 495}, kArial,
             20.25, kLeft, kHidden},
            {&P::m_label8, "Label8", "", {2640, 7080, 7575, 855}, kArial, 36, kCentre, kHidden},
            {&P::m_label3, "Label3", QT_TRANSLATE_NOOP("Form1", "Sorry!  The correct answer is:"),
             {2640, 3960, 5535, 495}, kArial, 20.25, kLeft, kHidden},
            {&P::m_label4, "Label4", "", {8640, 3960, 735, 495}, kArial, 20.25, kLeft, kHidden},
            {&P::m_text1, "Text1", "", {1560, 4680, 615, 615}, kArial, 24},
            {&P::m_command1, "Command1", QT_TRANSLATE_NOOP("Form1", "Go"), {2280, 4680, 735, 615}, kTimes, 18, kCentre,
             kHidden},
            {&P::m_hearButton, "hearButton", "", {3120, 4680, 615, 615}, kTimes, 18, kCentre, kHidden},
            {&P::m_command3, "Command3", QT_TRANSLATE_NOOP("Form1", "Try another"), {360, 3960, 2055, 495}, kTimes, 14.25,
             kCentre, kHidden},
            {&P::m_label7, "Label7", QT_TRANSLATE_NOOP("Form1", "Correct"), {960, 6840, 1455, 375}, kArial, 15.75, kLeft},
            {&P::m_label10, "Label10", QT_TRANSLATE_NOOP("Form1", "Hints needed"), {960, 7320, 2415, 375}, kArial, 15.75,
             kLeft},
            {&P::m_label11, "Label11", QT_TRANSLATE_NOOP("Form1", "Missed"), {960, 7800, 1095, 375}, kArial, 15.75, kLeft},
            {&P::m_label12, "Label12", "0", {0, 6840, 735, 375}, kArial, 15.75, kRight},
            {&P::m_label13, "Label13", "0", {0, 7320, 735, 375}, kArial, 15.75, kRight},
            {&P::m_label14, "Label14", "0", {0, 7800, 735, 375}, kArial, 15.75, kRight},
        },
        kLabelText);
    m_text1->setMaxLength(1);
    // One large letter in a small box: in the middle it keeps clear of the
    // frame on both sides (a "j" or "w" reaches past its own advance), and
    // a line raised by the frame's 2 pixels keeps a descender off the
    // bottom edge; no letter reaches the top of its line.
    m_text1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_text1->setTextMargins(0, -2, 0, 0);
    paintGoButton(m_command1);

    m_hearButton->setIcon(speakerIcon(*m_window.style()));
    m_hearButton->setIconSize(m_hearButton->size() * 2 / 3);
    m_hearButton->setAccessibleName(MainScreenText::tr("Hear the word"));
    // Reached by Tab and by its key, never by a click: a click leaves the
    // focus in the answer box, where the typed letter goes.
    m_hearButton->setFocusPolicy(Qt::TabFocus);
    m_hearButton->setShortcut(kHearKey);
    m_notice = new AccessibleNotice(&m_window);
    m_text1->installEventFilter(this);

    m_questionControls = {m_label1, m_label2, m_label6, m_text1, m_hearButton};
    m_revealControls = {m_label3, m_label4, m_command3};
    m_counters = {m_label7, m_label10, m_label11, m_label12, m_label13, m_label14};
    nameCounters();
}

void QuestionPanel::showCounters()
{
    // Counters begun again (another child plays): the instruction, taken
    // away after more than two right answers, is needed again.
    if (m_quiz.numcorrect <= 2)
        m_label1->setText(QCoreApplication::translate("Form1", "Type the missing letter."));
    m_label12->setText(QString::number(m_quiz.numcorrect));
    m_label13->setText(QString::number(m_quiz.numhints));
    m_label14->setText(QString::number(m_quiz.nummissed));
    nameCounters();
}

void QuestionPanel::createWholeWordPanel()
{
    m_letterControls = m_questionControls;
    m_wholeWordPanel = new WholeWordPanel(m_quiz, speaker(), &m_window);
    m_wholeWordPanel->setScreenReaderCheck(m_screenReader);
    connect(m_wholeWordPanel, &WholeWordPanel::right, this, [this](bool atSecondTry) {
        tellRecordMessages();
        if (atSecondTry)
            m_label13->setText(QString::number(m_quiz.numhints));
        m_label12->setText(QString::number(m_quiz.numcorrect));
        announceRight(atSecondTry);
        // What "Go" does with a right letter.
        emit answeredRight();
    });
    connect(m_wholeWordPanel, &WholeWordPanel::wrong, this, [this] { tellRecordMessages(); });
    connect(m_wholeWordPanel, &WholeWordPanel::missed, this, [this] {
        tellRecordMessages();
        m_label14->setText(QString::number(m_quiz.nummissed));
        nameCounters();
        emit answerShown();
    });
    connect(m_wholeWordPanel, &WholeWordPanel::tryAnother, this, [this] { Command3_Click(); });
    // After the whole-word panel's own, as they always have been.
    connectControls();
}

void QuestionPanel::connectControls()
{
    connect(m_text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    // The focus stays in the box while the child types: Enter there does
    // what "Go" does, once "Go" is shown.
    connect(m_text1, &QLineEdit::returnPressed, this, [this] {
        if (m_command1->isVisible())
            m_command1->click();
    });
    connect(m_command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(m_command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(m_hearButton, &QPushButton::clicked, this, [this] { hearTheWord(); });
    connect(&speaker(), &Speaker::availabilityChanged, this, [this] { updateHearButton(); });
}

Speaker &QuestionPanel::speaker() { return m_speaker ? *m_speaker : m_noSpeech; }

void QuestionPanel::tellRecordMessages() { ::tellRecordMessages(m_dialogs, m_quiz, &m_window); }

void QuestionPanel::ask()
{
    const bool wholeWord = wholeWordWanted();
    useQuestionControls(wholeWord);
    // The rest comes with Timer1's tick, once the window is clear.
    if (wholeWord)
        askWholeWord();
    else
        askQuestion();
}

void QuestionPanel::atRest()
{
    if (m_text1->isHidden())
        return;
    m_text1->setFocus();
    // A new question, now on screen: its word, once, when asked for. It is
    // said once the program is back in its event loop, and only if no
    // other question has taken its place by then: the quiz's start asks
    // twice in a row, and the first question's word is never to be heard.
    // A screen reader is reading the question meanwhile: the word waits
    // for its key, which silences the screen reader first.
    if (m_settings && m_settings->readAloud() && !m_spokenWords.isEmpty() && !m_screenReader()) {
        QTimer::singleShot(0, this, [this, asked = m_questionsAsked] {
            if (asked == m_questionsAsked && m_quiz.awaitinganswer && !m_spokenWords.isEmpty())
                speaker().speak({m_spokenWords.first()});
        });
    }
}

void QuestionPanel::designBegins()
{
    // A question's clear is not wanted any more: the design has the window.
    m_timer1.stop();
    // The reward has begun: the word has done its work.
    speaker().stop();
    m_label8->setText(QString());
    clearAnswerBoxes();
}

void QuestionPanel::askQuestion()
{
    ++m_questionsAsked;
    m_text1->setEnabled(true);
    m_quiz.awaitinganswer = true;

    emit questionStarted();
    const QuestionResult q = m_quiz.findQuestion(m_random, m_clock);
    if (q.outcome == QuestionOutcome::NoLetter) {
        // The program ends once the message has been read. No question waits
        // meanwhile: the quiz's start, which asks twice, asks no second one
        // (another search of seconds, with the message's OK unanswered, and
        // the same message again).
        m_quiz.awaitinganswer = false;
        m_dialogs.showMessage(&m_window, MainScreenText::tr("Letters do not occur in enough words in this text file."),
                              [this] { emit endWanted(); });
        return;
    }
    m_label2->setText(q.question);
    if (q.outcome == QuestionOutcome::NoHint) {
        emit wordListError();
        return;
    }
    hintwords = q.hintwords;
    m_spokenWords.clear();
    for (int k : {1, 2, 3})
        m_spokenWords << QString::fromStdU32String(m_quiz.words[size_t(q.wordindex[size_t(k)])]);
    m_label6->setText(hintwords[2]);
    m_window.setBackColor(kWindowBackColour);

    // The tick clears the last design away, so the question comes on a clean window.
    m_timer1.start();
}

void QuestionPanel::hearTheWord()
{
    // The word, then the hint words shown so far; never the letter alone.
    speaker().speak(m_spokenWords.mid(0, m_label8->isVisible() ? 3 : 2));
}

void QuestionPanel::updateHearButton()
{
    const bool available = speaker().available();
    m_hearButton->setEnabled(available);
    m_hearButton->setToolTip(available ? MainScreenText::tr("Hear the word") : speaker().reason());
}

void QuestionPanel::Timer1_Timer()
{
    m_timer1.stop();
    m_window.surface().cls();
    // "*" meanwhile made the screen design-only: no question to show.
    if (m_quiz.awaitinganswer && !showWholeWordQuestion()) {
        m_label3->hide();
        m_label4->hide();
        m_text1->setText(QString());
        showControls(m_questionControls);
        showControls(m_counters);
        updateHearButton();
        describeQuestion();
    }
    emit questionShown();
}

bool QuestionPanel::canBeAnAnswer(const QString &typed) const
{
    const std::u32string entry = typed.toStdU32String();
    if (entry.size() != 1 || QChar::isLetter(entry[0]))
        return true;
    // A digit, a space or a mark is a letter only when the list has words
    // that hold it (an apostrophe, a hyphen), so it can be the one asked for.
    const auto &words = m_quiz.words;
    return std::any_of(words.begin(), words.end(),
                       [&](const std::u32string &w) { return w.find(entry[0]) != std::u32string::npos; });
}

void QuestionPanel::Text1_Change()
{
    // Anything else typed is not a try: the box stays empty and "Go" hidden.
    if (!canBeAnAnswer(m_text1->text())) {
        m_text1->setText(QString());
        return;
    }
    const AnswerTyped typed = m_quiz.answerTyped(m_text1->text());
    if (typed.changed) {
        // Runs this handler again with the converted letter.
        m_text1->setText(typed.text);
    }
    // "Go" is shown for an answer that can be given. The focus stays in the
    // box, where a screen reader reads what was typed and a wrong key is
    // put right; Enter and Space there press "Go".
    if (typed.ready == AnswerReady::No)
        m_command1->hide();
    else if (typed.ready == AnswerReady::Yes)
        m_command1->show();
}

void QuestionPanel::Command1_Click()
{
    const GoResult result = m_quiz.go(m_text1->text(), m_label8->isVisible());
    tellRecordMessages();
    switch (result.answer) {
    case Answer::Right:
        if (result.afterSecondHint)
            m_label13->setText(QString::number(m_quiz.numhints));
        if (result.clearInstruction)
            m_label1->setText(QString());
        m_label12->setText(QString::number(m_quiz.numcorrect));
        announceRight(result.afterSecondHint);
        emit answeredRight();
        break;
    case Answer::SecondWrong: {
        m_label3->show();
        // The whole word, its letter in place, beside "Sorry!  The correct answer is:".
        m_label4->setText(m_spokenWords.isEmpty() ? m_quiz.missingLetterText() : m_spokenWords.first());
        const QFontMetrics metrics = m_label4->fontMetrics();
        const int wordWidth = metrics.horizontalAdvance(m_label4->text()) + metrics.averageCharWidth();
        m_label4->resize(std::max(int(735 / twipsPerPixel(&m_window)), wordWidth), m_label4->height());
        emit layoutChanged();
        m_label4->show();
        m_label14->setText(QString::number(m_quiz.nummissed));
        nameCounters();
        // Read as the focus comes to "Try another".
        m_command3->setAccessibleDescription(SpokenQuestion::missed(m_label4->text(), m_quiz.nummissed));
        m_command3->show();
        m_command3->setFocus();
        m_command1->hide();
        m_text1->setEnabled(false);
        emit answerShown();
        break;
    }
    case Answer::FirstWrong:
        m_label9->show();
        m_label8->setText(hintwords[3]);
        m_label8->show();
        m_text1->setText(QString());
        m_text1->setFocus();
        // Told as a notice: a screen reader does not say what changes in
        // the focused box's name or description. Those keep the question
        // and the news for the screen reader's "where am I".
        m_notice->announce(SpokenQuestion::secondHint(hintwords[3]));
        m_text1->setAccessibleDescription(SpokenQuestion::secondHint(hintwords[3]) + u' ' +
                                          SpokenQuestion::letterInstructions(speaker().available()));
        describeQuestion();
        break;
    }
}

void QuestionPanel::Command3_Click()
{
    clearAnswerBoxes();
    emit nextQuestionWanted();
    m_command3->hide();
    m_label9->hide();
}

void QuestionPanel::setWordFontSize(int points)
{
    for (QLabel *label : {m_label2, m_label6, m_label8})
        setFittedPointSize(label, points);
}

bool QuestionPanel::wholeWordWanted()
{
    // A word that cannot be heard cannot be spelled: the missing letter
    // meanwhile (Options grey the choice and say why). A voice still being
    // made ready says the word as soon as it is.
    return m_settings && m_settings->wholeWord() && (speaker().available() || speaker().gettingReady());
}

void QuestionPanel::useQuestionControls(bool wholeWord)
{
    if (wholeWord) {
        hideControls(m_letterControls);
        hideControls({m_command1, m_label8, m_label9});
        m_questionControls = {m_wholeWordPanel};
    } else {
        m_wholeWordPanel->hide();
        m_questionControls = m_letterControls;
    }
}

void QuestionPanel::askWholeWord()
{
    ++m_questionsAsked;
    // The question before is no longer asked: its words are not to be said
    // while this one waits for the window to clear.
    m_wholeWordPanel->hide();
    m_wholeWordQuestion = m_quiz.findWholeWord(m_random);
    if (!m_wholeWordQuestion.found) {
        // A list whose entries hold no letter has no word to spell.
        useQuestionControls(false);
        askQuestion();
        return;
    }
    emit questionStarted();
    m_window.setBackColor(kWindowBackColour);
    // The tick clears the last design away, then shows the question.
    m_timer1.start();
}

bool QuestionPanel::showWholeWordQuestion()
{
    if (m_questionControls.size() != 1 || m_questionControls.front() != m_wholeWordPanel)
        return false;
    hideControls(m_revealControls);
    showControls(m_counters);
    m_wholeWordPanel->ask(m_wholeWordQuestion);
    return true;
}

void QuestionPanel::describeQuestion()
{
    const QString second = m_label8->isVisible() ? m_label8->text() : QString();
    m_label2->setAccessibleName(spelledOut(m_label2->text()));
    m_label6->setAccessibleName(spelledOut(m_label6->text()));
    m_label8->setAccessibleName(spelledOut(m_label8->text()));
    if (second.isEmpty())
        m_text1->setAccessibleDescription(SpokenQuestion::letterInstructions(speaker().available()));
    m_text1->setAccessibleName(SpokenQuestion::letterQuestion(m_label2->text(), m_label6->text(), second));
}

void QuestionPanel::nameCounters()
{
    for (auto [caption, number] : {std::pair{m_label7, m_label12}, {m_label10, m_label13}, {m_label11, m_label14}})
        number->setAccessibleName(SpokenQuestion::counter(caption->text(), number->text().toInt()));
}

void QuestionPanel::announceRight(bool afterHint)
{
    nameCounters();
    m_notice->announce(SpokenQuestion::right(m_quiz.numcorrect, afterHint, m_quiz.numhints));
}

void QuestionPanel::setScreenReaderCheck(std::function<bool()> listening)
{
    m_screenReader = std::move(listening);
    if (m_wholeWordPanel)
        m_wholeWordPanel->setScreenReaderCheck(m_screenReader);
}

QString QuestionPanel::lastNotice() const { return m_notice->text(); }

bool QuestionPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space && m_command1->isVisible()) {
        m_command1->click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void QuestionPanel::clearAnswerBoxes()
{
    // Emptied as the question ends, not as the next one comes: a screen
    // reader that hears the box change as it takes the focus takes the
    // focus as come already and does not read the new question.
    m_text1->setText(QString());
    // The whole word's marked boxes stay as they are until the next word.
    const QSignalBlocker keepMarks(m_wholeWordPanel->answerBox);
    m_wholeWordPanel->answerBox->clear();
}
