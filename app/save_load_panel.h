#pragma once
#include "app/controls.h"

#include <QObject>
#include <QPointer>
#include <QString>

class Clock;
class DesignView;
class Dialogs;
class FormWindow;
class MainScreenState;

// The save and load panel: a small group of controls at the top left of the
// main screen, opened by the S and L keys over a paused design. Saving writes
// the design on screen to a design file; loading reads one and draws it. The
// start-up speed test loads its design through the same Load button. Its
// controls are the window's own, made in their place in its Tab order.
class SaveLoadPanel : public QObject
{
    Q_OBJECT
public:
    // navigation: the window's "Quit" and "Show Introduction screen", which
    // the panel shows beside it. programFolder: where a name without a folder is saved.
    // state: the main screen's, whose panel it is (open or not).
    SaveLoadPanel(FormWindow &window, DesignView &view, MainScreenState &state, Dialogs &dialogs,
                  const Clock &clock, QString programFolder, ControlGroup navigation);

    // The controls, by the names they have always had.
    QLabel *Label5() const { return m_label5; }       // "Save as:" or "Filename"
    QLineEdit *Text2() const { return m_text2; }      // the file name
    QPushButton *Command4() const { return m_command4; } // "Save"
    QPushButton *Command5() const { return m_command5; } // "Load"
    QPushButton *Command7() const { return m_command7; } // "Browse"
    QPushButton *Command9() const { return m_command9; } // "Cancel"
    // All of them; Text2 last: while it has the focus, the others go first.
    const ControlGroup &controls() const { return m_controls; }

    bool browsed = false;         // the design file dialog has been shown in this run
    bool filebrowsed = false;     // the panel's name came from the file dialog
    QString lastpath;             // the path the file dialog returned last
    QString filename;             // the design file saved or loaded last

    // The S and L keys: the panel over the paused design.
    void openSavePanel();
    void openLoadPanel();
    // "Load": the design file named (a new design with no name) is drawn.
    void Command5_Click();
    // The start-up speed test: its design file loaded the same way and drawn
    // as the test. False when the file could not be loaded (a message said
    // why): there is no test.
    bool loadSpeedTest();

signals:
    // A design is loaded (or a new one asked for) from the panel: designs
    // only from now on.
    void designsOnlyWanted();

private:
    // Command5_Click and loadSpeedTest; whether a drawing began.
    bool load(bool speedTest);
    void Command4_Click(); // "Save"
    void Command7_Click(); // "Browse"
    // The file dialog of Browse has been answered ("" for a cancel).
    void fileChosen(bool loading, const QString &chosen);
    void Command9_Click(); // "Cancel"
    // Enter in the name box: what its main button (Save or Load) does.
    void Text2_Enter();
    void openPanel();
    // Cancel, or a design saved: the screen as it was before the panel opened.
    void closePanel();

    FormWindow &m_window;
    DesignView &m_view;
    MainScreenState &m_state;
    Dialogs &m_dialogs;
    const Clock &m_clock;
    const QString m_programFolder;
    const ControlGroup m_navigation;
    QLabel *m_label5 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QPushButton *m_command4 = nullptr, *m_command5 = nullptr, *m_command7 = nullptr, *m_command9 = nullptr;
    ControlGroup m_controls;
    ControlGroup m_beforePanel;
    QPointer<QWidget> m_focusBeforePanel;
    bool m_pausedBeforePanel = false;
};
