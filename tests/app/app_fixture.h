#pragma once
#include "app/form1.h"
#include "app/form2.h"
#include "app/program.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/speech/silent_speaker.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

// Message boxes are recorded and dialogs answer from a script: no test shows
// a real one.
class FakeDialogs : public Dialogs
{
public:
    void msgBox(QWidget *, const QString &text) override { messages << text; }
    QString showOpen(QWidget *, const FileDialogRequest &r) override { return answer(r); }
    QString showSave(QWidget *, const FileDialogRequest &r) override { return answer(r); }

    QStringList messages;
    std::deque<QString> paths; // what the next dialogs return; "" is a cancel
    std::vector<FileDialogRequest> requests;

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
    double perRead = 0;

private:
    mutable double m_t = 1000;
};

// A program with fake services whose program folder is the source data folder.
class AppTest : public ::testing::Test
{
protected:
    AppTest()
    {
        services.waitAtMost = [this](double seconds) {
            waits.push_back(seconds);
            yield();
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
    // Each yield runs Qt's pending events and lets the clock move a little, so
    // that waits on the clock end without real time passing.
    Services services{clock, random, dialogs, ender, [this] { yield(); }, [this] { yield(); },
                      QStringLiteral(QUILLMERE_DATA_DIR)};

    // What a test wants to happen inside the next yields (a key press, a
    // click); each runs once, in order, one per yield.
    std::deque<std::function<void()>> duringYield;
    // Runs at every yield, after the one-off actions.
    std::function<void()> eachYield;
    int yields = 0;
    std::vector<double> waits; // what each timed wait asked for, in seconds
    double yieldAdvance = 0.01; // seconds the clock moves at every yield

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
        // A program left waiting for ever (on a key, on a design nobody
        // ends) would hang the test: fail it and stop everything.
        if (yields > 200000) {
            if (yields == 200001)
                ADD_FAILURE() << "the program kept waiting";
            ender.end();
            if (Form1 *f = program->existingMainScreen()) {
                f->design.doingdesign = false;
                f->design.autocycle = false;
            }
        }
    }
    std::unique_ptr<Program> program = std::make_unique<Program>(services, false);

    Form2 *intro() { return program->intro(); }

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
