#pragma once
#include <QString>
#include <QTimer>
#include <functional>

class Clock;
class Random;
class QWidget;
class Settings;
class Speaker;
class ScreenAwake;

// A file dialog request: the dialog starts in initDir with fileName filled
// in and shows the files that filter names ("Text files (*.txt)|*.txt").
struct FileDialogRequest
{
    QString title; // the dialog's caption
    QString fileName;
    QString filter;
    QString initDir;
};

// Message boxes and file dialogs. Tests put in their own, so no test ever
// shows a real dialog.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // A message box with one OK button; returns when it is closed.
    virtual void msgBox(QWidget *parent, const QString &text) = 0;
    // The chosen path, or "" when the dialog was cancelled.
    virtual QString showOpen(QWidget *parent, const FileDialogRequest &request) = 0;
    virtual QString showSave(QWidget *parent, const FileDialogRequest &request) = 0;
    // A question with the buttons Yes and No; true for Yes. A host that
    // cannot ask says No, so nothing is replaced or forgotten unless a
    // person agreed to it.
    virtual bool ask(QWidget * /*parent*/, const QString & /*text*/) { return false; }
};

// Ending the program: at once, with exit status 0, from any depth of nested
// handlers. Tests put in one that only records the call; so every caller
// returns straight after end() and assumes nothing more runs.
class Ender
{
public:
    virtual ~Ender() = default;
    virtual void end() = 0;
    virtual bool ended() const = 0;
};

// Everything the windows need from the run time, in one place.
struct Services
{
    Clock &clock;
    Random &random;
    Dialogs &dialogs;
    Ender &ender;
    // Runs pending events and returns (paints included).
    std::function<void()> doEvents;
    // Waits for at least one event and runs what is pending: for loops that
    // only ever end through an event, so they do not spin the processor.
    std::function<void()> waitForEvents;
    // The program folder: the word list is read and designs are saved there
    // (platform/core/program_folder.h); no trailing '/'.
    QString programFolder;
    // Where the help document lies when not in the program folder (an
    // installed program reads it from the shared data); "" for the program folder.
    QString helpFolder = {};
    // Waits for an event, or at most that many seconds, and runs what is
    // pending: for waits with an end in time (the drawing delay, the
    // question's clearing timer). Empty: doEvents is used instead.
    std::function<void(double seconds)> waitAtMost = {};
    // Processor seconds the program's thread has used (Clock::workSeconds of
    // the real clock), for the drawing budget; empty on a fake clock.
    std::function<double()> workSeconds = {};
    // Speaks words aloud; null: no speech (the program runs as it always did).
    Speaker *speaker = nullptr;
    // The user's settings kept between runs; null: defaults, kept for the run only.
    Settings *settings = nullptr;
    // Where the records of answers are kept (one small file per word list);
    // "" keeps none, as in tests.
    QString recordFolder = {};
    // Told when designs are being watched, to keep the screen awake; null:
    // nobody to tell.
    ScreenAwake *screenAwake = nullptr;
};

class QtDialogs final : public Dialogs
{
public:
    void msgBox(QWidget *parent, const QString &text) override;
    QString showOpen(QWidget *parent, const FileDialogRequest &request) override;
    QString showSave(QWidget *parent, const FileDialogRequest &request) override;
    bool ask(QWidget *parent, const QString &text) override;
};

class ProcessEnder final : public Ender
{
public:
    void end() override;
    bool ended() const override { return false; }
};

// Runs the pending events of the application once.
void processPendingEvents();
// Waits for events, then runs them.
void waitForEvents();
// Waits for events or for at most some seconds, then runs what is pending.
// The drawing delay waits this way between passes, so one timer, made once,
// wakes every wait that no event ends first.
class EventWaiter
{
public:
    EventWaiter();
    void waitAtMost(double seconds);

private:
    QTimer m_wake;
};

// "Text files (*.txt)|*.txt" -> "Text files (*.txt)": the form a Qt dialog takes.
QString qtFilter(const QString &filter);
