#pragma once
#include "platform/core/clock_timer.h"
#include "platform/core/variant.h"
#include "designs/history.h"
#include "designs/renderer.h"
#include "quiz/quiz.h"
#include "platform/form_window.h"

#include <QCursor>
#include <QPointF>
#include <optional>

class Program;
class QLabel;
class QLineEdit;
class QPushButton;

// The main screen: one borderless window over the whole display that holds
// every quiz control and on which every design is drawn. Its controls are
// shown and hidden to form the question, the hints, the revealed answer,
// design-only mode, the save and load panel and the word-list error screen.
class Form1 : public FormWindow
{
    Q_OBJECT
public:
    explicit Form1(Program &program);
    ~Form1() override;

    // The start-up sequence: runs once, right after the window is made.
    void startUp();
    // Started as a screen saver: auto-cycled designs in screen-saver mode
    // until a key or the mouse ends the program.
    void runScreenSaver();

    // Shows the window the way the main screen is shown (over the whole display).
    void showScreen();

    // Turns the window into its next resting state: a question, or in
    // design-only mode the "Just do the next design!" button.
    void setup();

    // Font size of the three word labels (the question and both hints).
    void setWordFontSize(int points);

    // Places the quiz controls around the middle of the client area.
    void applyLayoutRule();

    double ScaleWidth() const { return width() * twipsPerPixel(); }
    double ScaleHeight() const { return height() * twipsPerPixel(); }

    // Controls, named as the program has always named them.
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9;
    QLabel *Label10, *Label11, *Label12, *Label13, *Label14;
    QLineEdit *Text1, *Text2;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7, *Command8, *Command9;
    // Clears the window 50 ms after a question is begun (runs on the program's clock).
    ClockTimer Timer1;

    // The designs: parameters, the flags that steer drawing, and the renderer.
    DesignState design;
    Renderer &renderer() { return *m_renderer; }

    // The last designs drawn, for stepping back (B, b, Backspace, Left).
    DesignHistory history;

    // Main-screen values of the quiz, the key commands and the panels.
    bool browsed = false;          // the design file dialog has been shown in this run
    bool processingkey = false;    // the save and load panel is open
    bool bypassSpelling = false;   // design-only mode; never reset once set
    bool screensavermode = false;  // the next key (unless paused) or mouse move ends the program
    bool filebrowsed = false;      // the panel's name came from the file dialog
    QString lastpath;              // the path the file dialog returned last
    QString filename;              // the design file saved or loaded last

    // The question being shown: the hint words with their blanks (2: first, 3: second).
    std::array<QString, 5> hintwords;

    // Handlers, callable from tests as from the controls.
    void Text1_Change();
    void Command1_Click(); // "Go"
    void Command3_Click(); // "Try another"
    void Timer1_Timer();
    void Command2_Click(); // "Quit"
    void Command6_Click(); // "Just do the next design!"
    void Command8_Click(); // "Show Introduction screen"

    // The key and mouse commands (key_commands.cpp). KeyAscii is the
    // character code of a key press (8 Backspace, 13 Enter, 27 Esc); KeyCode
    // the code of a key going down (37 the Left arrow).
    void Form1_KeyPress(int KeyAscii);
    void Form1_KeyDown(int KeyCode);
    void Form1_MouseMove();
    // Steps back to the previous design of the history and draws it, or,
    // when there is none, ends the design and shows the next question.
    void GoBackOneDesign();

    // The save and load panel (save_load_panel.cpp).
    void Command4_Click(); // "Save"
    void Command5_Click(); // "Load"
    void Command7_Click(); // "Browse"
    void Command9_Click(); // "Cancel"

    // 0 the default pointer, 99 the invisible one shown while a design draws.
    void setMousePointer(int pointer);

    // The renderer: draws designs until one is stopped (auto-cycle: until
    // auto-cycling stops).
    void dographics();

protected:
    bool keyPreview(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void createControls();
    // Hides every control and the pointer: a design takes the whole window.
    void hideForDesign();
    // The S and L keys: the panel over the paused design.
    void openPanel();
    void openSavePanel();
    void openLoadPanel();
    // The "*" key on a question: design-only mode from now on.
    void switchToDesignOnly();
    // The Space and Enter keys while a design is drawn.
    void spaceOrEnterInDesign();
    // The full-window message shown when the list gives no hint word; waits for X or Esc.
    void ShowWordListError();
    // A question for setup (question mode); false when the program ends or shows the error screen.
    bool askQuestion();
    // Tells the desktop whether designs are being watched now: a design is
    // drawn (`drawing`) in design-only mode or auto-cycle, not in
    // screen-saver mode nor as the speed test. It keeps the screen awake.
    void updateWatching(bool drawing);
    Quiz &quiz();

    Program &m_program;
    QCursor m_invisibleCursor;
    // Where the pointer was at the last mouse event: an event that does not
    // move it (the window appearing under it) is not a movement of the mouse.
    std::optional<QPointF> m_lastPointer;
    std::unique_ptr<Renderer> m_renderer;
};
