#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>

class Clock;
class Random;
class QWidget;
class Settings;
class Speaker;
class ScreenAwake;
class WakeUps;

// A file dialog request: the dialog starts in initDir with fileName filled
// in and shows the files that filter names ("Text files (*.txt)|*.txt").
struct FileDialogRequest
{
    QString title; // the dialog's caption
    QString fileName;
    QString filter;
    QString initDir;
};

// A short menu of choices shown under a button: a heading, then the
// choices, the one in use (`current`, -1 for none) marked.
struct ChoiceRequest
{
    QString heading;
    QStringList choices;
    int current = -1;
    // A line before this choice, setting it apart (-1: none).
    int separatorBefore = -1;
    // What a host that answers at once takes (tests, benchmarks).
    int fallback = -1;
};

// A number to type, hidden as it is typed (the parent's lock): a caption, a
// question, and what a "Forgot it?" button tells ("" for no such button).
struct NumberRequest
{
    QString title;
    QString text;
    QString forgotText;
    int digits = 4;
};

// Message boxes, menus of choices and file dialogs. None of them waits in a
// loop of its own: each is shown and returns, and what the person answers
// comes to a callback from the program's event loop. Tests put in their own, which answer at
// once (the answer functions below), so no test ever shows a real dialog.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // A message box with one OK button, shown without waiting for it: a
    // message given while another is open follows it, in turn.
    virtual void msgBox(QWidget *parent, const QString &text) = 0;
    // The same; `closed` runs once the person has closed it.
    virtual void showMessage(QWidget *parent, const QString &text, std::function<void()> closed)
    {
        msgBox(parent, text);
        closed();
    }
    // A file dialog; `chosen` gets the path, or "" when it was cancelled.
    virtual void chooseToOpen(QWidget *parent, const FileDialogRequest &request,
                              std::function<void(const QString &)> chosen)
    {
        chosen(showOpen(parent, request));
    }
    virtual void chooseToSave(QWidget *parent, const FileDialogRequest &request,
                              std::function<void(const QString &)> chosen)
    {
        chosen(showSave(parent, request));
    }
    // A menu of choices under `anchor`; `chosen` gets the index of the one
    // chosen, or -1 when the menu was closed without a choice.
    virtual void chooseOne(QWidget *anchor, const ChoiceRequest &request, std::function<void(int)> chosen)
    {
        chosen(pick(anchor, request));
    }
    // A question with the buttons Yes and No; `answer` gets true for Yes.
    virtual void askThen(QWidget *parent, const QString &text, std::function<void(bool)> answer)
    {
        answer(ask(parent, text));
    }

    // A number typed in a dialog; `answer` gets the digits typed, or "" for a cancel.
    virtual void askForNumber(QWidget *parent, const NumberRequest &request, std::function<void(const QString &)> answer)
    {
        answer(typeNumber(parent, request));
    }

protected:
    // The answers of a host that answers at once (tests, benchmarks): the
    // chosen path, or "" for a cancel; true for Yes. One that cannot ask
    // says No, so nothing is replaced or forgotten unless a person agreed to it.
    virtual QString showOpen(QWidget * /*parent*/, const FileDialogRequest & /*request*/) { return QString(); }
    virtual QString showSave(QWidget * /*parent*/, const FileDialogRequest & /*request*/) { return QString(); }
    virtual bool ask(QWidget * /*parent*/, const QString & /*text*/) { return false; }
    virtual int pick(QWidget * /*anchor*/, const ChoiceRequest &request) { return request.fallback; }
    virtual QString typeNumber(QWidget * /*parent*/, const NumberRequest & /*request*/) { return QString(); }
};

// Ending the program. The program's own leaves its event loop, so every
// window, file and connection is closed by its destructor; tests put in one
// that only records the call. Every caller returns straight after end() and
// assumes nothing more of its own runs.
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
    // The event loop's wake-ups: the drawing's pace and the question's
    // clearing timer go by them.
    WakeUps &wakeUps;
    // The program folder: the word list is read and designs are saved there
    // (platform/core/program_folder.h); no trailing '/'.
    QString programFolder;
    // Where the help document lies when not in the program folder (an
    // installed program reads it from the shared data); "" for the program folder.
    QString helpFolder = {};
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
    // Whether there is a home folder to keep the settings and the answers
    // in between runs; false (HOME not set): they are kept for this run
    // only, and the person is told so once.
    bool keepsBetweenRuns = true;
    // Told when designs are being watched, to keep the screen awake; null:
    // nobody to tell.
    ScreenAwake *screenAwake = nullptr;
};

// The toolkit's dialogs, each modal over the whole program as long as it is
// open, without a loop of its own (shown, not exec'd).
class QtDialogs final : public Dialogs
{
public:
    void msgBox(QWidget *parent, const QString &text) override;
    void showMessage(QWidget *parent, const QString &text, std::function<void()> closed) override;
    void chooseToOpen(QWidget *parent, const FileDialogRequest &request,
                      std::function<void(const QString &)> chosen) override;
    void chooseToSave(QWidget *parent, const FileDialogRequest &request,
                      std::function<void(const QString &)> chosen) override;
    void askThen(QWidget *parent, const QString &text, std::function<void(bool)> answer) override;
    void chooseOne(QWidget *anchor, const ChoiceRequest &request, std::function<void(int)> chosen) override;
    void askForNumber(QWidget *parent, const NumberRequest &request,
                      std::function<void(const QString &)> answer) override;

private:
    struct Message
    {
        QPointer<QWidget> parent;
        QString text;
        std::function<void()> closed;
    };
    // The message boxes waiting for the one open to be closed.
    std::deque<Message> m_messages;
    bool m_messageOpen = false;
    void showNextMessage();
};

// Leaves QApplication::exec with status 0: main returns and every destructor
// runs. Before that, `beforeLeaving` stops whatever would still draw or show a
// window once control is back in the event loop.
class EventLoopEnder final : public Ender
{
public:
    void end() override;
    bool ended() const override { return m_ended; }
    std::function<void()> beforeLeaving;

private:
    bool m_ended = false;
};

// "Text files (*.txt)|*.txt" -> "Text files (*.txt)": the form a Qt dialog takes.
QString qtFilter(const QString &filter);
