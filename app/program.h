#pragma once
#include <QPointer>
#include <functional>
#include <memory>

#include "app/start_up_facts.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/speech/silent_speaker.h"
#include "quiz/quiz.h"

class Children;
class ChildrenWindow;
class ColourScheme;
class Form1;
class Form2;
class ParentLock;
class OptionsWindow;
class ProgressWindow;
class ScreenSaverWindow;
class QScreen;
class QWidget;

// The running program: the run-time services, the quiz state and the two
// windows. The introduction screen opens first; the main screen is made the
// first time something asks for it and lives until the program ends. The
// windows do not know this object: it connects to what they ask for (their
// signals) and tells them what to show.
class Program
{
public:
    Program(Services &services, bool fullScreen = true);
    ~Program();

    Services &services() { return m_services; }
    Quiz &quiz() { return m_quiz; }
    // The services' speaker and settings, or a silent speaker and settings
    // kept for this run when the services bring none.
    Speaker &speaker() { return m_services.speaker ? *m_services.speaker : m_silent; }
    Settings &settings() { return m_services.settings ? *m_services.settings : m_runSettings; }

    // "Options...": the Options window (made on first use) in front.
    OptionsWindow *showOptions(QWidget *parent);
    OptionsWindow *options() const;
    // The colours of every window, as chosen in Options.
    ColourScheme &colours() { return *m_colours; }
    // "Progress..." in the Options window: how the list in use is going.
    ProgressWindow *showProgress(QWidget *parent);
    ProgressWindow *progress() const;
    // "Children..." in Options: the children who play, and the parent's lock.
    ChildrenWindow *showChildren(QWidget *parent);
    ChildrenWindow *childrenWindow() const;
    Children &children() { return *m_children; }
    ParentLock &parentLock() { return *m_lock; }

    // "Who is playing?": this child plays from now on, with their own list,
    // choices and answers.
    void chooseChild(const QString &id);
    // The folder of a child's answers; "" when none are kept.
    QString recordFolderOf(const QString &childId) const;
    // Takes the child out of the list and puts their files aside, in a
    // folder named for them under "<data>/removed children".
    void removeChild(const QString &id);

    // Runs `then` when the parent's lock is off or its number is typed
    // (asked over `parent`); a wrong number says so and runs nothing. Once
    // typed, it is not asked again while Options or Children stays open.
    void askParentThen(QWidget *parent, std::function<void()> then);

    // What "Hear a sample" says: the first words of the list in use.
    QStringList sampleWords();

    // Reads the list to start with when no list is in use yet, and shows it
    // on the introduction screen. Everything that shows the list (Progress,
    // "Hear a sample", the introduction screen's line, the quiz) asks for it
    // here, so it is read once, when first needed.
    void ensureWordList();

    // Another start of the program in this session: the window in use (the
    // main screen, else the introduction screen) comes to the front.
    void comeToFront();

    // Shows the introduction screen, making it afresh when it was closed.
    Form2 *showIntro();
    Form2 *intro() const;

    // The main screen, made (with its start-up sequence) on first use.
    Form1 *mainScreen();
    // The main screen made, hidden, with its speed test under way (shown
    // later by mainScreen()).
    void prepareMainScreen();
    Form1 *existingMainScreen() const { return m_main.get(); }

    // "Let's get on with it...": the main screen (made on first use), with a
    // fresh question when one was waiting.
    void startQuiz();
    // Back to the main screen as it was left.
    void showMainScreen();

    // Screen-saver mode from the start: the main screen over the whole
    // display draws auto-cycled designs until a key or the mouse ends the
    // program; no introduction, no quiz.
    void startScreenSaver();
    // The screen-saver module inside a daemon's window. False (with a
    // message on standard error) when that window cannot be found.
    bool startScreenSaverIn(unsigned long windowId);

    // "Show Introduction screen": hide the main screen and show the dots of
    // the machine speed on the introduction screen.
    void returnToIntro(int machineSpeed);

    // "Change Word List": pick a school year's list, or a text file, and
    // take it as the list when questions can be made from it (sizing the
    // main screen's word labels if it exists); the introduction screen stays.
    void changeWordList();

    // The program ends: no window draws any more (the event loop is left next).
    void stopDrawing();

    // The screen the main screen fills: the one the introduction screen is
    // on (with two monitors, the one the user is looking at).
    QScreen *homeScreen() const;

private:
    // The main screen, made when it is not yet, its start-up not begun.
    Form1 *makeMainScreen();
    // Tells once, over the introduction screen, what keeps the settings or
    // the answers from being kept after the program ends; and later, when
    // the settings cannot be written, over the window in front.
    void tellWhatIsNotKept();
    void hideIntro();
    // "Another list...": the file dialog, in the folder used last.
    void chooseWordListFile();
    // A list has been chosen ("" for a cancel of the file dialog).
    void wordListChosen(const QString &path);
    // Runs `then` once the main screen's start-up sequence is over (at once
    // when it is).
    static void afterStartUp(Form1 *main, std::function<void()> then);
    // The introduction screen's line about the list in use.
    void showListInUse();
    // The children on the introduction screen.
    void showChildrenOnIntro();
    // The child playing, when two or more play and messages must say whose; else "".
    QString listOwner() const;
    // The choices, list and record of the child playing now.
    void takeChildsChoices();
    // Closes Options and Progress, which show the child's who played.
    void closeChildsWindows();
    // The Children window's lock button: a new number (typed twice), or off.
    void changeLock();
    // Whether the number was typed and a window it opened is still open.
    bool parentWindowOpen() const;

    Services &m_services;
    Quiz m_quiz;
    QPointer<Form2> m_intro;
    QPointer<OptionsWindow> m_options;
    QPointer<ProgressWindow> m_progress;
    QPointer<ChildrenWindow> m_childrenWindow;
    std::unique_ptr<Children> m_children;
    std::unique_ptr<ParentLock> m_lock;
    bool m_parentPassed = false;
    SilentSpeaker m_silent{QStringLiteral("Speech is not available in this program.")};
    Settings m_runSettings;
    std::unique_ptr<ColourScheme> m_colours; // before the windows, which it colours
    std::unique_ptr<Form1> m_main;
    std::unique_ptr<ScreenSaverWindow> m_saver;
    StartUpFacts m_facts;
    bool m_toldWhatIsNotKept = false;
};
