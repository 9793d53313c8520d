#pragma once
#include <functional>
#include "app/controls.h"
#include "app/design_view.h"
#include "app/main_screen_state.h"
#include "app/question_panel.h"
#include "app/save_load_panel.h"
#include "app/start_up_facts.h"
#include "platform/form_window.h"
#include "platform/twips.h"

#include <QPointF>
#include <QPointer>
#include <QScreen>
#include <memory>
#include <optional>

struct Services;
class Quiz;
class QPushButton;

// The main screen: one borderless window over the whole display that holds
// every quiz control and on which every design is drawn. It is made of three
// parts whose controls are its own children: the question (QuestionPanel),
// the designs (DesignView) and the save and load panel (SaveLoadPanel). The
// window lays them out, hands them the keys, connects them (a right answer
// draws a design; a design's end brings the next question) and keeps the
// navigation, design-only mode with its button and the start-up sequence.
// It asks for the introduction screen through introRequested.
class Form1 : public FormWindow
{
    Q_OBJECT
public:
    Form1(Services &services, Quiz &quiz, StartUpFacts facts);
    ~Form1() override;

    // The start-up sequence's first part: everything up to the speed test,
    // which it starts (once). The window need not be shown: the test shows
    // nothing, so it can run while the introduction screen is up, and the
    // first question then comes at once.
    void startSpeedTest();
    // The start-up sequence: the window shown, the speed test (unless it ran
    // already), and once it has ended the rest and the first question; then
    // startedUp() is sent.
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
    // design-only mode the "Just do the next design!" button (in screen-saver
    // mode, the next design).
    void setup();

    // Font size of the three word labels (the question and both hints).
    void setWordFontSize(int points);

    // Places the quiz controls around the middle of the client area.
    void applyLayoutRule();

    // In the window's twips: more of them where its layout is fitted to a
    // window too small for it (screen_fit.h).
    double ScaleWidth() const { return width() * ::twipsPerPixel(this); }
    double ScaleHeight() const { return height() * ::twipsPerPixel(this); }

    // The parts. The question: Label1 to Label4, Label6 to Label14, Text1,
    // Command1, Command3, the speaker, the whole-word panel and Timer1.
    QuestionPanel &questionPanel() { return *m_question; }
    // The designs, their renderer, history and marks.
    DesignView &designView() { return *m_view; }
    // The save and load panel: Label5, Text2, Command4, 5, 7 and 9.
    SaveLoadPanel &savePanel() { return *m_panel; }
    // What the window shows, and whether the save and load panel is open.
    const MainScreenState &state() const { return m_state; }

    // The program ends: nothing more is drawn and no question comes.
    void stopDrawing();

    // Asked before "*" and Q act: runs what it is given when the parent
    // agrees (the parent's lock); unset, they act at once.
    std::function<void(std::function<void()>)> askParentFirst;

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
    // The one way into a screen: shows its controls (those of its rest when
    // no design is drawn and the panel is closed) and tells the desktop
    // whether designs are watched now.
    void enterScreen(Screen screen);
    void createControls();
    void connectParts();
    // The speed test is over (or could not run): the rest of the start-up
    // sequence follows, now or once it is asked for.
    void speedTestEnded();
    void afterSpeedTest();
    // The size the window will have when shown, taken while it is hidden.
    void takeShownSize();
    // The drawing ran to its end (a design stopped, or the speed test done).
    void drawingEnded();
    // The window at rest: shown, laid out, and on a question the focus in the answer box.
    void showAtRest();
    void Command2_Click(); // "Quit"
    void Command6_Click(); // "Just do the next design!"
    void Command8_Click(); // "Show Introduction screen"
    // A right answer: its design.
    void drawReward();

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
    // The "*" key on a question: design-only mode from now on.
    void switchToDesignOnly();
    // Runs `then` once askParentFirst agrees (at once when unset).
    void parentFirst(std::function<void()> then);
    // The Space and Enter keys while a design is drawn.
    void spaceOrEnterInDesign();

    // Hides every control and the pointer: a design takes the whole window.
    void hideForDesign();
    // The full-window message shown when the list gives no hint word; X and
    // Esc end the program from there.
    void ShowWordListError();
    // "Just do the next design!" and the screen-saver start: a new design
    // with the question's controls out of the way.
    void drawDesignOnly();
    void end();
    // Tells the desktop whether designs are being watched now: a design is
    // drawn (`drawing`) in design-only mode or auto-cycle, not in
    // screen-saver mode nor as the speed test. It keeps the screen awake.
    void updateWatching(bool drawing);

    // The window's own controls, by the names they have always had.
    QPushButton *Command2 = nullptr; // "Quit"
    QPushButton *Command8 = nullptr; // "Show Introduction screen"
    QPushButton *Command6 = nullptr; // "Just do the next design!"
    ControlGroup navigation;         // "Quit" and "Show Introduction screen"

    Services &m_services;
    const StartUpFacts m_facts;
    QPointer<QScreen> m_homeScreen;
    // Where the pointer was at the last mouse event: an event that does not
    // move it (the window appearing under it) is not a movement of the mouse.
    std::optional<QPointF> m_lastPointer;
    bool m_speedTestStarted = false;
    bool m_speedTestDone = false;
    bool m_startUpAsked = false;
    bool m_restOfStartUp = false; // afterSpeedTest has run
    bool m_startedUp = false;
    MainScreenState m_state;
    std::unique_ptr<QuestionPanel> m_question;
    std::unique_ptr<DesignView> m_view;
    std::unique_ptr<SaveLoadPanel> m_panel;
};
