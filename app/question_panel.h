#pragma once
#include "app/accessibility.h"
#include "app/controls.h"
#include "platform/speech/silent_speaker.h"
#include "platform/wake_ups.h"
#include "quiz/quiz.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <functional>

class AccessibleNotice;
class Clock;
class Dialogs;
class FormWindow;
class Random;
class Settings;
class Speaker;
class WholeWordPanel;

// The main screen's question: the instruction, the word with its blank, the
// hint words, the answer box with "Go" and the speaker, the revealed answer
// with "Try another", the three counters, and, when Options ask for it, the
// whole-word question in their place. It asks the quiz for each question,
// shows it once the window is clear and takes the answers; the window hears
// back through its signals. Its controls are the window's own, made in their
// place in its Tab order.
class QuestionPanel : public QObject
{
    Q_OBJECT
public:
    // speaker, settings: null for none (no speech; the defaults).
    QuestionPanel(FormWindow &window, Quiz &quiz, Speaker *speaker, Settings *settings, Dialogs &dialogs,
                  WakeUps &wakeUps, const Clock &clock, Random &random);

    // The whole-word panel is made after every other control of the window
    // (it is the last in the Tab order and lies over the others); the
    // panel's controls are connected then, after the whole-word panel's own.
    void createWholeWordPanel();

    // The controls, by the names they have always had.
    QLabel *Label1() const { return m_label1; }         // "Type the missing letter."
    QLabel *Label2() const { return m_label2; }         // the question word with its blank
    QLabel *Label6() const { return m_label6; }         // the first hint word
    QLabel *Label9() const { return m_label9; }         // "Here is one more hint."
    QLabel *Label8() const { return m_label8; }         // the second hint word
    QLabel *Label3() const { return m_label3; }         // "Sorry!  The correct answer is:"
    QLabel *Label4() const { return m_label4; }         // the answer revealed
    QLineEdit *Text1() const { return m_text1; }        // the answer box
    QPushButton *Command1() const { return m_command1; } // "Go"
    // The speaker beside "Go": says the question's word, then its hint words.
    // It never takes the focus, so the typed letter stays where it goes.
    QPushButton *hearButton() const { return m_hearButton; }
    QPushButton *Command3() const { return m_command3; } // "Try another"
    QLabel *Label7() const { return m_label7; }          // "Correct"
    QLabel *Label10() const { return m_label10; }        // "Hints needed"
    QLabel *Label11() const { return m_label11; }        // "Missed"
    QLabel *Label12() const { return m_label12; }        // the number correct
    QLabel *Label13() const { return m_label13; }        // the number of hints needed
    QLabel *Label14() const { return m_label14; }        // the number missed
    // The whole-word question (hear it and spell it), asked instead of the
    // missing letter when Options say so and the words can be heard.
    WholeWordPanel *wholeWordPanel() const { return m_wholeWordPanel; }
    // Clears the window 50 ms after a question is begun, then shows the
    // question (a wake-up of the program's event loop).
    WakeUpTimer &Timer1() { return m_timer1; }

    // The controls that come and go together: the instruction, the word, the
    // first hint, the answer box and the speaker (or, for a whole-word
    // question, its panel); "Sorry!  The correct answer is:", the letter and
    // "Try another"; Correct, Hints needed and Missed with their numbers.
    const ControlGroup &questionControls() const { return m_questionControls; }
    const ControlGroup &revealControls() const { return m_revealControls; }
    const ControlGroup &counters() const { return m_counters; }

    // The question being shown: the hint words with their blanks (2: first, 3: second).
    std::array<QString, 5> hintwords;

    Quiz &quiz() { return m_quiz; }

    // The next question: its words are set and Timer1 started, whose tick
    // shows it (questionShown). None when the program ends or shows the
    // word-list error screen.
    void ask();
    // Font size of the three word labels (the question and both hints).
    void setWordFontSize(int points);
    // The three counters as the quiz has them now (another child plays:
    // theirs start from 0).
    void showCounters();
    // The window is at rest on the question: the focus in the answer box,
    // and the word said when it is to be read aloud.
    void atRest();
    // A design takes the window: the question's clear and its words stop.
    void designBegins();
    // Whether a screen reader listens (tests give their own). While one
    // does, words are said when asked for, not over the screen reader's
    // reading of each new question.
    void setScreenReaderCheck(std::function<bool()> listening);
    // What was last announced without a move of the focus (a right answer).
    QString lastNotice() const;

signals:
    // The question's time begins (its words are about to be found).
    void questionStarted();
    // Timer1 has cleared the window and the question is shown.
    void questionShown();
    // The answer was right: the design follows.
    void answeredRight();
    // A second wrong answer: the answer shows, with "Try another".
    void answerShown();
    // A control changed its size: the window lays the question out again.
    void layoutChanged();
    // "Try another": the next question is wanted.
    void nextQuestionWanted();
    // The list gives no hint word: the window shows its word-list error screen.
    void wordListError();
    // The list cannot make questions; its message has been read.
    void endWanted();

protected:
    // Space in the answer box presses "Go" once it is shown, as it did when
    // "Go" took the focus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void connectControls();
    void askQuestion();
    // A single character typed into Text1 that can be an answer: a letter, or
    // another character that the words of the list hold.
    bool canBeAnAnswer(const QString &typed) const;
    void Text1_Change();
    void Command1_Click(); // "Go"
    void Command3_Click(); // "Try another"
    void Timer1_Timer();
    // The whole-word question: whether to ask it now, the controls of the kind
    // of question asked, asking it (its word drawn and Timer1 started), and
    // showing it at Timer1's tick (false for a missing letter).
    bool wholeWordWanted();
    void useQuestionControls(bool wholeWord);
    void askWholeWord();
    bool showWholeWordQuestion();
    // "Hear the word": the whole word, then the hint words on screen.
    void hearTheWord();
    // Enabled when the speaker can be heard; otherwise its tooltip says why.
    void updateHearButton();
    void tellRecordMessages();
    // The services' speaker, or one that says why there is no speech.
    Speaker &speaker();

    FormWindow &m_window;
    Quiz &m_quiz;
    Speaker *const m_speaker;
    Settings *const m_settings;
    Dialogs &m_dialogs;
    const Clock &m_clock;
    Random &m_random;
    WakeUpTimer m_timer1;
    QLabel *m_label1 = nullptr, *m_label2 = nullptr, *m_label6 = nullptr, *m_label9 = nullptr, *m_label8 = nullptr,
           *m_label3 = nullptr, *m_label4 = nullptr, *m_label7 = nullptr, *m_label10 = nullptr, *m_label11 = nullptr,
           *m_label12 = nullptr, *m_label13 = nullptr, *m_label14 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QPushButton *m_command1 = nullptr, *m_hearButton = nullptr, *m_command3 = nullptr;
    WholeWordPanel *m_wholeWordPanel = nullptr;
    ControlGroup m_questionControls;
    ControlGroup m_revealControls;
    ControlGroup m_counters;
    ControlGroup m_letterControls;
    WholeWordQuestion m_wholeWordQuestion;
    // The question's word and its two hint words, whole (for the speaker).
    QStringList m_spokenWords;
    // What a screen reader says of the question: the answer box's name and
    // description, the words spelled out, the counters with their captions,
    // and a right answer (a notice, since the focus leaves for the design).
    void describeQuestion();
    void nameCounters();
    void announceRight(bool afterHint);
    void clearAnswerBoxes();
    AccessibleNotice *m_notice = nullptr;
    std::function<bool()> m_screenReader = screenReaderListening;
    // Counts the questions asked, so that a question's word read aloud
    // later is said only while that question is still the one asked.
    int m_questionsAsked = 0;
    SilentSpeaker m_noSpeech{QStringLiteral("Speech is not available in this program.")};
};
