#pragma once
#include "app/controls.h"
#include "app/design_view.h"
#include "app/main_screen_modes.h"
#include "app/save_load_panel.h"
#include "app/start_up_facts.h"
#include "platform/core/variant.h"
#include "quiz/quiz.h"
#include "platform/form_window.h"
#include "platform/speech/silent_speaker.h"
#include "platform/wake_ups.h"

#include <QCursor>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <optional>

struct Services;
class DrawingLoop;
class WholeWordPanel;
class QLabel;
class QLineEdit;
class QPushButton;
#include <QScreen>

// The main screen: one borderless window over the whole display that holds
// every quiz control and on which every design is drawn. Its controls are
// shown and hidden to form the question, the hints, the revealed answer,
// design-only mode, the save and load panel and the word-list error screen.
// It asks for the introduction screen through introRequested; everything
// else it does itself.
class Form1 : public FormWindow
{
    Q_OBJECT
public:
    Form1(Services &services, Quiz &quiz, StartUpFacts facts);
    ~Form1() override;

    // The start-up sequence: runs once, right after the window is made. The
    // speed test's design is drawn from the event loop; the rest follows its
    // end, and then startedUp() is sent.
    void startUp();
    bool isStartedUp() const { return m_startedUp; }
    // Started as a screen saver: auto-cycled designs in screen-saver mode
    // until a key or the mouse ends the program.
    void runScreenSaver();

    // Shows the window the way the main screen is shown (over the whole
    // display: the home screen's).
    void showScreen();
    // The screen to fill from now on: the one the introduction screen is on
    // (with two monitors, the one the user is looking at). None: the primary one.
    void setHomeScreen(QScreen *screen) { m_homeScreen = screen; }

    // Turns the window into its next resting state: a question, or in
    // design-only mode the "Just do the next design!" button.
    void setup();

    // Font size of the three word labels (the question and both hints).
    void setWordFontSize(int points);

    // Places the quiz controls around the middle of the client area.
    void applyLayoutRule();

    double ScaleWidth() const { return width() * twipsPerPixel(); }
    double ScaleHeight() const { return height() * twipsPerPixel(); }

    // Controls, named as the program has always named them (the table in form1.cpp says what each is).
    QLabel *Label1, *Label2, *Label3, *Label4, *Label6, *Label7, *Label8, *Label9;
    QLabel *Label10, *Label11, *Label12, *Label13, *Label14;
    QLineEdit *Text1;
    QPushButton *Command1, *Command2, *Command3, *Command6, *Command8;
    // The speaker beside "Go": says the question's word, then its hint words.
    // It never takes the focus, so the typed letter stays where it goes.
    QPushButton *hearButton;

    // The whole-word question (hear it and spell it), asked instead of the
    // missing letter when Options say so and the words can be heard
    // (form1_whole_word.cpp).
    WholeWordPanel *wholeWordPanel = nullptr;

    // The controls that come and go together.
    ControlGroup questionControls; // the instruction, the word, the first hint, the answer box, the speaker
                                   // (or, for a whole-word question, its panel)
    ControlGroup revealControls;   // "Sorry!  The correct answer is:", the letter, "Try another"
    ControlGroup counters;         // Correct, Hints needed, Missed with their numbers
    ControlGroup navigation;       // "Quit" and "Show Introduction screen"
    // Clears the window 50 ms after a question is begun, then shows the
    // question (a wake-up of the program's event loop).
    WakeUpTimer Timer1;

    // The designs, their renderer, history and marks.
    DesignView &designView() { return *m_view; }

    // The save and load panel (Label5, Text2, Command4, 5, 7 and 9).
    SaveLoadPanel &savePanel() { return *m_panel; }

    // Design-only mode and screen-saver mode.
    MainScreenModes &modes() { return m_modes; }

    // The question being shown: the hint words with their blanks (2: first, 3: second).
    std::array<QString, 5> hintwords;

    // The program ends: nothing more is drawn and no question comes.
    void stopDrawing();

signals:
    // The start-up sequence is over: the first question (or the design-only
    // screen) is up.
    void startedUp();
    // "Show Introduction screen", with the machine speed (the dots to show there).
    void introRequested(int machineSpeed);

protected:
    bool keyPreview(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Handlers of the controls.
    void Text1_Change();
    // A single character typed into Text1 that can be an answer: a letter, or
    // another character that the words of the list hold.
    bool canBeAnAnswer(const QString &typed) const;
    void Command1_Click(); // "Go"
    void Command3_Click(); // "Try another"
    void Timer1_Timer();
    // The speed test is over: the rest of the start-up sequence.
    void afterSpeedTest();
    // The drawing ran to its end (a design stopped, or the speed test done).
    void drawingFinished();
    // The window at rest: shown, laid out, and on a question the focus in the answer box.
    void showAtRest();
    void Command2_Click(); // "Quit"
    void Command6_Click(); // "Just do the next design!"
    void Command8_Click(); // "Show Introduction screen"

    // The key and mouse commands (key_commands.cpp). KeyAscii is the
    // character code of a key press (8 Backspace, 13 Enter, 27 Esc); KeyCode
    // the code of a key going down (37 the Left arrow).
    void Form1_KeyPress(int KeyAscii);
    void Form1_KeyDown(int KeyCode);
    void Form1_MouseMove();
    // B, b, Backspace and Left: the previous design, or the next question.
    void GoBackOneDesign();
    // After a key or a mouse move: a sleeping design looks again at what it waits for.
    void wakeForEvent();

    void createControls();
    void connectControls();
    // Hides every control and the pointer: a design takes the whole window.
    void hideForDesign();
    // The "*" key on a question: design-only mode from now on.
    void switchToDesignOnly();
    // The Space and Enter keys while a design is drawn.
    void spaceOrEnterInDesign();
    // The full-window message shown when the list gives no hint word; X and
    // Esc end the program from there.
    void ShowWordListError();
    // A question for setup (question mode): its words are set and Timer1
    // started, whose tick shows it; false when the program ends or shows the
    // error screen.
    bool askQuestion();
    // The whole-word question (form1_whole_word.cpp): whether to ask it
    // now, the controls of the kind of question asked, asking it (its word
    // drawn and Timer1 started), and showing it at Timer1's tick (false
    // when the question is a missing letter).
    void createWholeWordPanel();
    bool wholeWordWanted();
    void useQuestionControls(bool wholeWord);
    bool askWholeWord();
    bool showWholeWordQuestion();
    ControlGroup m_letterControls;
    WholeWordQuestion m_wholeWordQuestion;
    // "Hear the word": the whole word, then the hint words on screen.
    void hearTheWord();
    // Enabled when the speaker can be heard; otherwise its tooltip says why.
    void updateHearButton();
    Quiz &quiz() { return m_quiz; }
    void end();
    // Tells the desktop whether designs are being watched now: a design is
    // drawn (`drawing`) in design-only mode or auto-cycle, not in
    // screen-saver mode nor as the speed test. It keeps the screen awake.
    void updateWatching(bool drawing);

    Services &m_services;
    Quiz &m_quiz;
    MainScreenModes m_modes;
    std::unique_ptr<DesignView> m_view;
    std::unique_ptr<SaveLoadPanel> m_panel;
    const StartUpFacts m_facts;
    QPointer<QScreen> m_homeScreen;
    // Where the pointer was at the last mouse event: an event that does not
    // move it (the window appearing under it) is not a movement of the mouse.
    std::optional<QPointF> m_lastPointer;
    bool m_startedUp = false;
    // The question's word and its two hint words, whole (for the speaker).
    QStringList m_spokenWords;
    // Counts the questions asked, so that a question's word read aloud
    // later is said only while that question is still the one asked.
    int m_questionsAsked = 0;
    // The services' speaker, or one that says why there is no speech.
    Speaker &speaker();
    SilentSpeaker m_noSpeech{QStringLiteral("Speech is not available in this program.")};
};
