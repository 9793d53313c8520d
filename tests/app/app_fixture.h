#pragma once
#include "app/drawing_loop.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/program.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/speech/silent_speaker.h"
#include "platform/wake_ups.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

// The main screen's own buttons, found by the names they have always had:
// "Command2" is "Quit", "Command6" "Just do the next design!" and "Command8"
// "Show Introduction screen".
inline QPushButton *buttonNamed(Form1 *form, const char *name)
{
    return form->findChild<QPushButton *>(QString::fromLatin1(name));
}

// Message boxes are recorded and dialogs answer from a script: no test shows
// a real one.
class FakeDialogs : public Dialogs
{
public:
    void msgBox(QWidget *, const QString &text) override { messages << text; }
    void showMessage(QWidget *parent, const QString &text, std::function<void()> closed) override
    {
        msgBox(parent, text);
        if (messagesStayOpen)
            openMessages.push_back(std::move(closed));
        else if (closed)
            closed();
    }
    QString showOpen(QWidget *, const FileDialogRequest &r) override { return answer(r); }
    QString showSave(QWidget *, const FileDialogRequest &r) override { return answer(r); }
    // A menu of choices takes the next of `picks`, else its fallback.
    int pick(QWidget *, const ChoiceRequest &r) override
    {
        choiceRequests.push_back(r);
        if (picks.empty())
            return r.fallback;
        const int p = picks.front();
        picks.pop_front();
        return p;
    }
    bool ask(QWidget *, const QString &text) override
    {
        questions << text;
        if (yesNo.empty())
            return false;
        const bool yes = yesNo.front();
        yesNo.pop_front();
        return yes;
    }
    QString typeNumber(QWidget *, const NumberRequest &r) override
    {
        numberRequests.push_back(r);
        if (numbers.empty())
            return QString();
        QString n = numbers.front();
        numbers.pop_front();
        return n;
    }

    QStringList messages;
    std::deque<QString> paths; // what the next dialogs return; "" is a cancel
    std::vector<FileDialogRequest> requests;
    std::deque<int> picks;
    std::vector<ChoiceRequest> choiceRequests;
    QStringList questions;         // what was asked Yes or No
    std::deque<bool> yesNo;        // the answers to them; No when none is left
    std::deque<QString> numbers;   // what the next number dialogs are typed; "" is a cancel
    std::vector<NumberRequest> numberRequests;
    // Messages with something to do once closed stay open, as a person
    // leaves them while reading, until the test closes them (closeMessages).
    bool messagesStayOpen = false;
    std::vector<std::function<void()>> openMessages;
    void closeMessages()
    {
        for (auto &closed : std::exchange(openMessages, {}))
            if (closed)
                closed();
    }

private:
    QString answer(const FileDialogRequest &r)
    {
        requests.push_back(r);
        if (paths.empty())
            return QString();
        QString p = paths.front();
        paths.pop_front();
        return p;
    }
};

// Records that the program asked to end; the test process goes on.
class FakeEnder : public Ender
{
public:
    void end() override { ++count; }
    bool ended() const override { return count > 0; }
    int count = 0;
};

// A clock that moves only when told, or by a fixed step at every reading
// (for searches that give up after a number of seconds).
class TestClock : public Clock
{
public:
    double now() const override { return m_t += perRead; }
    double timer() const override { return 36000 + now(); }
    void advance(double seconds) { m_t += seconds; }
    // The time, without the step of a reading: the test's own looks.
    double peek() const { return m_t; }
    double perRead = 0;

private:
    mutable double m_t = 1000;
};

// Wake-ups on the test clock. Nothing runs by itself: the test's event loop
// (AppTest::runLoop) runs those that are due.
class FakeWakeUps : public WakeUps
{
public:
    explicit FakeWakeUps(const TestClock &clock) : m_clock(clock) {}

    struct Fake : WakeUp
    {
        Fake(FakeWakeUps &o, std::function<void()> a) : owner(o), action(std::move(a)) { owner.all.push_back(this); }
        ~Fake() override { owner.all.erase(std::find(owner.all.begin(), owner.all.end(), this)); }
        void start(double seconds) override
        {
            active = true;
            due = owner.m_clock.peek() + seconds;
            if (owner.started)
                owner.started(seconds);
        }
        void stop() override { active = false; }
        bool isActive() const override { return active; }

        FakeWakeUps &owner;
        std::function<void()> action;
        bool active = false;
        double due = 0;
    };

    std::unique_ptr<WakeUp> make(std::function<void()> action) override
    {
        return std::make_unique<Fake>(*this, std::move(action));
    }
    // The test's loop steps through every yield of a drawing.
    double turnSeconds() const override { return 0; }
    bool anyActive() const
    {
        return std::any_of(all.begin(), all.end(), [](const Fake *w) { return w->active; });
    }
    // Runs, once each, the wake-ups that are due at `now`; those they start
    // wait for the next turn of the loop.
    void runDue(double now)
    {
        std::vector<Fake *> due;
        for (Fake *w : all)
            if (w->active && w->due <= now)
                due.push_back(w);
        for (Fake *w : due) {
            // One that an earlier action stopped, started again or destroyed waits.
            if (std::find(all.begin(), all.end(), w) == all.end() || !w->active || w->due > now)
                continue;
            w->active = false;
            w->action();
        }
    }

    // Told of every start (the seconds asked for).
    std::function<void(double seconds)> started;
    std::vector<Fake *> all;

private:
    const TestClock &m_clock;
};

// A program with fake services whose program folder is the source data folder.
//
// The test's event loop: a click, a key or a mouse move from the test that
// sets the program going (a design, a question's clear) returns once the
// program rests again, as the program's own event loop would have run it
// meanwhile: the test's loop starts from the first wake-up asked for outside
// it, so it runs before that call returns (the program's handlers ask for it
// last). Each turn of that loop (a "yield") moves the clock a little,
// runs Qt's pending events and the test's scripted actions, then wakes the
// drawing (a wait ends at the next event, as the real loop's wake on a key
// does) and the wake-ups that are due.
class AppTest : public ::testing::Test
{
protected:
    AppTest()
    {
        wakeUps.started = [this](double seconds) {
            if (seconds > 0 && !std::isinf(seconds))
                waits.push_back(seconds);
            runLoop();
        };
        services.settings = &settings;
        services.speaker = &silentSpeaker;
    }

    // Each test starts as on a first run, with settings in a file of its own.
    QTemporaryDir configFolder;
    Settings settings{configFolder.filePath(QStringLiteral("quillmere.conf"))};
    // No sound in tests; a test that listens puts in a speaker of its own.
    SilentSpeaker silentSpeaker{QStringLiteral("No sound in tests.")};
    // The settings as the next run of the program reads them from the file.
    void reloadSettings() { settings = Settings(settings.path()); }

    TestClock clock;
    Random random;
    FakeDialogs dialogs;
    FakeEnder ender;
    FakeWakeUps wakeUps{clock};
    Services services{clock, random, dialogs, ender, wakeUps, QStringLiteral(QUILLMERE_DATA_DIR)};

    // What a test wants to happen at the next yields (a key press, a
    // click); each runs once, in order, one per yield.
    std::deque<std::function<void()>> duringYield;
    // Runs at every yield, after the one-off actions.
    std::function<void()> eachYield;
    int yields = 0;             // turns of the event loop while the program was busy
    int sleeps = 0;             // waits of the drawing without an end (a pause), which sleep
    std::vector<double> waits;  // what each timed wait asked for, in seconds
    double yieldAdvance = 0.01; // seconds the clock moves at every yield

    // Runs the test's event loop until the program rests: no drawing under
    // way, no wake-up to come (and not on the word-list error screen, which
    // waits for its key). Does nothing when called from inside that loop.
    void runLoop()
    {
        if (m_inLoop)
            return;
        m_inLoop = true;
        while (busy())
            yield();
        m_inLoop = false;
    }

    bool busy()
    {
        if (ender.ended() && program->quiz().wordlisterror)
            return false;
        Form1 *f = program->existingMainScreen();
        return (f && f->designView().drawingLoop().isDrawing()) || wakeUps.anyActive() || program->quiz().wordlisterror;
    }

    void yield()
    {
        ++yields;
        clock.advance(yieldAdvance);
        QCoreApplication::processEvents();
        if (!duringYield.empty()) {
            auto action = std::move(duringYield.front());
            duringYield.pop_front();
            action();
        }
        if (eachYield)
            eachYield();
        Form1 *f = program->existingMainScreen();
        const bool drawing = f && f->designView().drawingLoop().isDrawing();
        if (drawing)
            f->designView().drawingLoop().wake();
        // Between designs only a timer is waited for, and the wait reads the
        // clock (one that moves only when read moves on, as it did for the
        // program's own wait); the drawing reads it itself.
        wakeUps.runDue(drawing ? clock.peek() : clock.now());
        if (f && f->designView().drawingLoop().isAsleep())
            ++sleeps;
        // A program left waiting for ever (on a key, on a design nobody
        // ends) would hang the test: fail it and stop everything.
        if (yields > 200000) {
            if (yields == 200001)
                ADD_FAILURE() << "the program kept waiting";
            ender.end();
            program->quiz().wordlisterror = false;
            if (f) {
                f->designView().endDesign();
                f->designView().setAutocycle(false);
                f->stopDrawing();
            }
        }
    }
    std::unique_ptr<Program> program = std::make_unique<Program>(services, false);

    // The program ended and started again, as on the next run, for a table
    // whose cases each need a program of their own (a mode that lasts until
    // the program ends). The script run at every yield goes too, as it knew
    // the last program, unless it is to be kept.
    // Runs `run` for each of the cases (each with a `what`), each in a
    // program of its own.
    template <class Cases, class Run>
    void eachInAProgramOfItsOwn(const Cases &cases, Run run)
    {
        bool first = true;
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            if (!first)
                startProgramAgain();
            first = false;
            run(c);
        }
    }
    void startProgramAgain(bool keepScript = false)
    {
        if (!keepScript)
            eachYield = nullptr;
        program.reset();
        ender.count = 0;
        program = std::make_unique<Program>(services, false);
    }

    Form2 *intro() { return program->intro(); }

    // The introduction screen, and the list it reads once it has been drawn.
    Form2 *showIntroAndItsList()
    {
        Form2 *f = program->showIntro();
        for (int k = 0; k < 100 && !program->quiz().startingListRead; ++k)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return f;
    }

    // Starts the program with this list instead of the default one.
    QTemporaryDir listFolder;
    Form1 *startWith(const QByteArray &list)
    {
        const QString path = listFolder.filePath(QStringLiteral("list.txt"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(list);
        f.close();
        program->quiz().readWordList(path);
        program->showIntro()->Command1->click();
        return program->existingMainScreen();
    }

    // Moves the pointer to `at` (by default somewhere new each time): from one
    // pixel away, so that the window sees it move even at its first event.
    static void moveMouse(QWidget *window, QPoint at = QPoint())
    {
        static int step = 0;
        if (at.isNull())
            at = QPoint(100 + (++step % 50), 100);
        for (QPoint p : {at - QPoint(1, 0), at}) {
            QMouseEvent move(QEvent::MouseMove, p, window->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(window, &move);
        }
    }
    bool m_inLoop = false;

    // A key typed in a window goes to the control that has the focus there.
    static void typeKey(QWidget *window, Qt::Key key, const QString &text = QString())
    {
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
};
