#include "app/program.h"

#include "app/children.h"
#include "app/children_window.h"
#include "app/colour_scheme.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/options_window.h"
#include "app/parent_lock.h"
#include "app/progress_window.h"
#include "app/dialog_folder.h"
#include "app/school_year_lists.h"
#include "app/screen_saver.h"
#include "app/voice_language.h"
#include "app/word_list_reading.h"
#include "platform/front_window.h"
#include "platform/x11_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
// Runs `then` once, in the event loop, after `window` has first been painted.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget *window, std::function<void()> then) : QObject(window), m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_then();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

void afterFirstPaint(QWidget *window, std::function<void()> then) { new AfterFirstPaint(window, std::move(then)); }
} // namespace

Program::Program(Services &services, bool fullScreen) : m_services(services)
{
    // Here, not among the members: settings() may be this run's own, made after them.
    m_children = std::make_unique<Children>(settings());
    m_lock = std::make_unique<ParentLock>(settings());
    m_facts.fullScreen = fullScreen;
    takeChildsChoices();
}

void Program::takeChildsChoices()
{
    const QString id = m_children->currentId();
    // The first child finds the choices made before there were children.
    settings().setChild(QStringLiteral("children/") + id, id == Children::firstId());
    // Only remembered here: the voice starts when first needed.
    applyVoice(speaker(), settings(), m_quiz);
    // The records kept before the journal are read from there once, into
    // the first child's journal; each child's journal is in their own folder.
    m_quiz.review.folder = m_services.recordFolder;
    m_quiz.review.child = id;
    m_quiz.review.enabled = settings().bringBackMissed();
    m_colours = std::make_unique<ColourScheme>(settings().highContrast());
}

QString Program::recordFolderOf(const QString &childId) const
{
    if (m_services.recordFolder.isEmpty())
        return QString();
    // Every child's journals are in a folder of their own (quiz/journal_file.h).
    return QFileInfo(m_services.recordFolder).path() + QStringLiteral("/children/") + childId;
}

Program::~Program()
{
    delete m_childrenWindow.data();
    delete m_progress.data();
    delete m_options.data();
    delete m_intro.data();
}

Form2 *Program::intro() const { return m_intro; }

OptionsWindow *Program::options() const { return m_options; }

namespace {
// Closes the window it watches on Esc, typed anywhere in it that does not take Esc itself.
class EscapeCloses : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        if (auto *window = qobject_cast<QWidget *>(watched))
            window->close();
        return true;
    }
};

// Puts `window` beside `anchor` on the anchor's screen: to its right, or to
// its left, or over it, whichever fits first, always inside the screen.
// (Wayland's compositor places windows itself.)
void placeBeside(QWidget *window, const QWidget *anchor)
{
    if (!anchor || !anchor->screen())
        return;
    const QRect screen = anchor->screen()->availableGeometry();
    const QRect by = anchor->frameGeometry();
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    QPoint at(by.right() + 1, by.top());
    if (at.x() + size.width() > screen.right() + 1)
        at.setX(by.left() - size.width());
    if (at.x() < screen.left())
        at.setX(by.left() + (by.width() - size.width()) / 2);
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    window->move(at);
}
} // namespace

OptionsWindow *Program::showOptions(QWidget *parent)
{
    if (!m_options) {
        m_options = new OptionsWindow(settings(), speaker(), [this] { return sampleWords(); }, parent, [this] { return wordListLanguage(m_quiz); });
        m_options->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(m_options, &OptionsWindow::bringBackChanged, [this](bool on) { m_quiz.review.enabled = on; });
        QObject::connect(m_options, &OptionsWindow::progressRequested, [this] { showProgress(m_options); });
        QObject::connect(m_options, &OptionsWindow::highContrastChanged,
                         [this](bool on) { m_colours->setHighContrast(on); });
        QObject::connect(m_options, &OptionsWindow::childrenRequested,
                         [this] { askParentThen(m_options, [this] { showChildren(m_options); }); });
        // Esc closes it, as it closes any dialog.
        m_options->installEventFilter(new EscapeCloses(m_options));
        // One size, whatever the voices found: buttons stay where a click expects them.
        // Twenty lines: room for each row at its own height, the reason
        // nothing can be heard among them.
        const QFontMetrics metrics(m_options->font());
        m_options->setFixedSize(metrics.averageCharWidth() * 80, metrics.lineSpacing() * 20);
    }
    // The choices are the child's who plays.
    const Child *playing = m_children->current();
    m_options->setWindowTitle(playing ? QCoreApplication::translate("Program", "Options for %1").arg(playing->name)
                                      : QCoreApplication::translate("OptionsWindow", "Options"));
    placeBeside(m_options, parent);
    m_options->show();
    m_options->raise();
    m_options->activateWindow();
    return m_options;
}

ProgressWindow *Program::progress() const { return m_progress; }

ChildrenWindow *Program::childrenWindow() const { return m_childrenWindow; }

ChildrenWindow *Program::showChildren(QWidget *parent)
{
    if (!m_childrenWindow) {
        m_childrenWindow = new ChildrenWindow(*m_children, m_services.dialogs, parent);
        m_childrenWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_childrenWindow->installEventFilter(new EscapeCloses(m_childrenWindow));
        QObject::connect(m_childrenWindow, &ChildrenWindow::changed, [this] {
            // The first child added is the one who was playing: their name shows at once.
            showChildrenOnIntro();
            showListInUse();
        });
        QObject::connect(m_childrenWindow, &ChildrenWindow::removeConfirmed, [this](const QString &id) { removeChild(id); });
        QObject::connect(m_childrenWindow, &ChildrenWindow::lockRequested, [this] { changeLock(); });
        const QFontMetrics metrics(m_childrenWindow->font());
        m_childrenWindow->resize(metrics.averageCharWidth() * 80, metrics.lineSpacing() * 34);
    }
    m_childrenWindow->refresh(m_lock->on());
    placeBeside(m_childrenWindow, parent);
    m_childrenWindow->show();
    m_childrenWindow->raise();
    m_childrenWindow->activateWindow();
    return m_childrenWindow;
}

void Program::changeLock()
{
    QWidget *over = m_childrenWindow;
    Dialogs &dialogs = m_services.dialogs;
    const auto shown = [this] {
        if (m_childrenWindow)
            m_childrenWindow->refresh(m_lock->on());
    };
    if (m_lock->on()) {
        m_lock->turnOff();
        shown();
        return;
    }
    NumberRequest first;
    first.title = QCoreApplication::translate("Program", "Parent's lock");
    first.text = QCoreApplication::translate("Program", "Choose a number of four digits for the parent's lock:");
    dialogs.askForNumber(over, first, [this, over, shown](const QString &number) {
        if (number.isEmpty())
            return;
        if (!ParentLock::isNumber(number)) {
            m_services.dialogs.msgBox(over, QCoreApplication::translate("Program", "The number must have four digits. The lock stays off."));
            return;
        }
        NumberRequest again;
        again.title = QCoreApplication::translate("Program", "Parent's lock");
        again.text = QCoreApplication::translate("Program", "Type the same number again:");
        m_services.dialogs.askForNumber(over, again, [this, over, shown, number](const QString &repeated) {
            if (repeated.isEmpty())
                return;
            if (repeated != number) {
                m_services.dialogs.msgBox(over, QCoreApplication::translate(
                                                    "Program", "The two numbers are not the same. The lock stays off."));
                return;
            }
            m_lock->set(number);
            // The parent who set it is at the computer: nothing is asked
            // again until the windows are closed.
            m_parentPassed = true;
            shown();
        });
    });
}

bool Program::parentWindowOpen() const
{
    return m_parentPassed && ((m_options && m_options->isVisible()) || (m_childrenWindow && m_childrenWindow->isVisible()));
}

void Program::askParentThen(QWidget *parent, std::function<void()> then)
{
    if (!m_lock->on() || parentWindowOpen()) {
        then();
        return;
    }
    m_parentPassed = false;
    NumberRequest request;
    request.title = QCoreApplication::translate("Program", "Parent's lock");
    request.text = QCoreApplication::translate("Program", "The parent's number:");
    request.forgotText = m_lock->forgotText();
    QPointer<QWidget> over(parent);
    m_services.dialogs.askForNumber(parent, request, [this, over, then = std::move(then)](const QString &typed) {
        if (typed.isEmpty())
            return;
        if (!m_lock->opens(typed)) {
            m_services.dialogs.msgBox(over, QCoreApplication::translate("Program", "That is not the parent's number."));
            return;
        }
        m_parentPassed = true;
        then();
    });
}

void Program::closeChildsWindows()
{
    for (QPointer<QWidget> window : {QPointer<QWidget>(m_progress.data()), QPointer<QWidget>(m_options.data())})
        if (window)
            window->close();
    m_progress = nullptr;
    m_options = nullptr;
}

void Program::chooseChild(const QString &id)
{
    if (id == m_children->currentId() || !m_children->find(id))
        return;
    m_children->choose(id);
    // The windows of the child who played show another's choices and
    // answers: closed (they go once the event loop runs), and made afresh
    // when next asked for.
    closeChildsWindows();
    takeChildsChoices();
    // Their own list, read now, with their record.
    m_quiz.startingListRead = false;
    readStartingWordList(m_services, m_quiz, m_intro, listOwner());
    // The main screen's counters count this child's answers from now on.
    m_quiz.numcorrect = m_quiz.numhints = m_quiz.nummissed = 0;
    if (m_main) {
        m_main->setWordFontSize(m_quiz.fontSize());
        m_main->questionPanel().showCounters();
    }
    showListInUse();
}

namespace {
// A child's name as part of a folder's name: no '/', no leading dot, no control characters.
QString folderSafe(const QString &name)
{
    QString safe;
    for (QChar c : name)
        safe += c == u'/' || c == u'\\' || c.category() == QChar::Other_Control ? QChar(u'_') : c;
    while (safe.startsWith(u'.'))
        safe[0] = u'_';
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}
} // namespace

void Program::removeChild(const QString &id)
{
    const Child *child = m_children->find(id);
    if (!child)
        return;
    const QString name = child->name;
    const QString folder = recordFolderOf(id);
    const bool wasPlaying = id == m_children->currentId();
    m_children->remove(id);
    // What is theirs: their folder, and for the first child also the records
    // kept before the journal, which their journal took over (left where
    // they were, they would be taken over again by the next first child).
    // Only folders of the program's own: a link in their place is left alone.
    const auto ours = [](const QString &path) {
        const QFileInfo f(path);
        return !path.isEmpty() && f.isDir() && !f.isSymLink();
    };
    const bool records = id == Children::firstId() && ours(m_services.recordFolder);
    if (ours(folder) || records) {
        const QString aside = QFileInfo(m_services.recordFolder).path() + QStringLiteral("/removed children");
        const QString base = QCoreApplication::translate("Program", "%1, removed on %2")
                                 .arg(folderSafe(name), m_quiz.review.now().date().toString(Qt::ISODate));
        QString target = aside + u'/' + base;
        for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
            target = aside + u'/' + base + QStringLiteral(" (%1)").arg(n);
        const bool moved = QDir().mkpath(aside) && (ours(folder) ? QDir().rename(folder, target) : QDir().mkpath(target)) &&
                           (!records || QDir().rename(m_services.recordFolder, target + QStringLiteral("/records")));
        if (!moved)
            m_services.dialogs.msgBox(m_childrenWindow, QCoreApplication::translate(
                                                            "Program", "%1's answers could not be put aside: they stay in \"%2\".")
                                                            .arg(name, QDir::toNativeSeparators(folder)));
    }
    if (wasPlaying) {
        closeChildsWindows();
        takeChildsChoices();
        m_quiz.startingListRead = false;
        readStartingWordList(m_services, m_quiz, m_intro, listOwner());
        if (m_main)
            m_main->setWordFontSize(m_quiz.fontSize());
    }
    showChildrenOnIntro();
    showListInUse();
}

void Program::showChildrenOnIntro()
{
    if (m_intro)
        m_intro->showChildren(m_children->playingOrder(), m_children->currentId());
}

ProgressWindow *Program::showProgress(QWidget *parent)
{
    ensureWordList();
    // Another copy of the program may have added answers to the journal.
    m_quiz.review.reload();
    if (!m_progress) {
        m_progress = new ProgressWindow(m_quiz, m_services.dialogs, parent);
        m_progress->setAttribute(Qt::WA_DeleteOnClose);
    }
    const Child *playing = m_children->current();
    m_progress->setChildName(playing ? playing->name : QString());
    m_progress->refresh();
    m_progress->show();
    m_progress->raise();
    m_progress->activateWindow();
    return m_progress;
}

QStringList Program::sampleWords()
{
    ensureWordList();
    QStringList words;
    for (int k = 1; k <= m_quiz.numofwords && words.size() < 2; ++k)
        if (!m_quiz.words[size_t(k)].empty())
            words << QString::fromStdU32String(m_quiz.words[size_t(k)]);
    return words.isEmpty() ? QStringList{QStringLiteral("Quillmere")} : words;
}

Form2 *Program::showIntro()
{
    if (!m_intro) {
        m_intro = new Form2(m_services, m_quiz);
        QObject::connect(m_intro, &Form2::startRequested, [this] { startQuiz(); });
        QObject::connect(m_intro, &Form2::wordListRequested,
                         [this] { askParentThen(m_intro, [this] { changeWordList(); }); });
        QObject::connect(m_intro, &Form2::closeRequested, [this] { showMainScreen(); });
        QObject::connect(m_intro, &Form2::optionsRequested,
                         [this] { askParentThen(m_intro, [this] { showOptions(m_intro); }); });
        QObject::connect(m_intro, &Form2::childChosen, [this](const QString &id) { chooseChild(id); });
        showChildrenOnIntro();
        showListInUse();
    }
    m_intro->show();
    m_intro->raise();
    m_intro->activateWindow();
    // Once the window has been drawn, so that it never waits for the list
    // (a list of 29500 words with its record takes tens of milliseconds),
    // and a message about the list comes over it.
    // The main screen is made then too, hidden, and runs its speed test, so
    // that its first question comes at once when the child starts.
    if (!m_main)
        afterFirstPaint(m_intro, [this] { prepareMainScreen(); });
    else if (!m_quiz.startingListRead)
        afterFirstPaint(m_intro, [this] { ensureWordList(); });
    if (!m_toldWhatIsNotKept) {
        m_toldWhatIsNotKept = true;
        afterFirstPaint(m_intro, [this] { tellWhatIsNotKept(); });
    }
    return m_intro;
}

void Program::tellWhatIsNotKept()
{
    const auto inFront = [this]() -> QWidget * {
        if (QWidget *active = QApplication::activeWindow())
            return active;
        return m_intro ? static_cast<QWidget *>(m_intro) : m_main.get();
    };
    if (!m_services.keepsBetweenRuns) {
        m_services.dialogs.msgBox(
            inFront(), QCoreApplication::translate("Program",
                                                   "Quillmere cannot keep your settings or the answers after it ends: "
                                                   "there is no home folder (HOME is not set). Everything works, and "
                                                   "is kept until Quillmere ends."));
        return;
    }
    settings().whenTroubled([this, inFront](const QString &text) { m_services.dialogs.msgBox(inFront(), text); });
}

QString Program::listOwner() const
{
    const Child *playing = m_children ? m_children->current() : nullptr;
    return playing && m_children->all().size() >= 2 ? playing->name : QString();
}

void Program::ensureWordList()
{
    if (m_quiz.startingListRead)
        return;
    // A list already in memory is the one in use.
    if (m_quiz.numofwords == 0)
        readStartingWordList(m_services, m_quiz, m_intro, listOwner());
    m_quiz.startingListRead = true;
    if (m_main)
        m_main->setWordFontSize(m_quiz.fontSize());
    showListInUse();
}

void Program::showListInUse()
{
    if (!m_intro || !m_quiz.startingListRead)
        return;
    const QString path = m_quiz.review.record().listPath;
    const Child *playing = m_children->current();
    m_intro->showWordList(path.isEmpty() ? QString() : QFileInfo(path).fileName(), m_quiz.numofwords,
                          playing ? playing->name : QString());
}

Form1 *Program::makeMainScreen()
{
    if (!m_main) {
        if (!m_facts.startsAsScreenSaver)
            ensureWordList();
        m_main = std::make_unique<Form1>(m_services, m_quiz, m_facts);
        QObject::connect(m_main.get(), &Form1::introRequested, [this](int speed) { returnToIntro(speed); });
        m_main->askParentFirst = [this](std::function<void()> then) { askParentThen(m_main.get(), std::move(then)); };
        m_main->setHomeScreen(homeScreen());
    }
    return m_main.get();
}

Form1 *Program::mainScreen()
{
    Form1 *main = makeMainScreen();
    main->startUp();
    return main;
}

void Program::prepareMainScreen()
{
    if (m_main || m_services.ender.ended())
        return;
    // The list first: the test's half second of drawing is no wait for it.
    ensureWordList();
    makeMainScreen()->startSpeedTest();
}

void Program::afterStartUp(Form1 *main, std::function<void()> then)
{
    if (main->isStartedUp()) {
        then();
        return;
    }
    QObject::connect(main, &Form1::startedUp, main, std::move(then), Qt::SingleShotConnection);
}

void Program::startQuiz()
{
    m_quiz.introdismissed = true;
    Form1 *main = mainScreen();
    if (m_services.ender.ended())
        return;
    hideIntro();
    // After the start-up speed test, which draws from the event loop.
    afterStartUp(main, [this, main] {
        if (m_services.ender.ended())
            return;
        main->setHomeScreen(homeScreen());
        main->showScreen();
        if (m_quiz.awaitinganswer)
            main->setup();
    });
}

void Program::startScreenSaver()
{
    m_facts.startsAsScreenSaver = true;
    m_quiz.introdismissed = true;
    // Once the event loop runs: the designs then go on inside its events.
    QTimer::singleShot(0, [this] {
        Form1 *main = mainScreen();
        afterStartUp(main, [this, main] {
            if (!m_services.ender.ended())
                main->runScreenSaver();
        });
    });
}

void Program::stopDrawing()
{
    if (m_main)
        m_main->stopDrawing();
    if (m_saver)
        m_saver->stopDrawing();
}

bool Program::startScreenSaverIn(unsigned long windowId)
{
    if (!x11WindowSize(windowId)) {
        std::fprintf(stderr, "quillmere: there is no X window 0x%lx to draw in\n", windowId);
        return false;
    }
    QWindow *host = QWindow::fromWinId(WId(windowId));
    m_saver = std::make_unique<ScreenSaverWindow>(m_services, host, windowId);
    QTimer::singleShot(0, [this] { m_saver->run(); });
    return true;
}

QScreen *Program::homeScreen() const
{
    if (m_intro && m_intro->screen())
        return m_intro->screen();
    return QGuiApplication::primaryScreen();
}

void Program::comeToFront()
{
    QWidget *inUse = nullptr;
    if (m_main && m_main->isVisible())
        inUse = m_main.get();
    else if (m_intro && m_intro->isVisible())
        inUse = m_intro;
    else
        inUse = showIntro();
    // What stands over it (Options, a message the person has yet to
    // answer) comes with it, on top.
    for (QWidget *w : {inUse, static_cast<QWidget *>(m_options), QApplication::activeModalWidget()}) {
        if (!w || !w->isVisible())
            continue;
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        bringToFront(w);
    }
}

void Program::showMainScreen()
{
    Form1 *main = mainScreen();
    hideIntro();
    main->setHomeScreen(homeScreen());
    main->showScreen();
}

void Program::hideIntro()
{
    // Never over the main screen, where it would take its keyboard.
    if (m_intro)
        m_intro->hide();
}

void Program::returnToIntro(int machineSpeed)
{
    if (m_main)
        m_main->hide();
    showIntro()->showSpeedDots(machineSpeed);
}

void Program::changeWordList()
{
    ensureWordList();
    // First the lists shipped for each school year, by name, then any other
    // file: a parent finds the year's list at once, and the file dialog is
    // one choice further for a list of their own.
    const QList<SchoolYearList> lists = schoolYearLists(m_services);
    ChoiceRequest menu;
    menu.heading = QCoreApplication::translate("Program", "Lists for each school year:");
    const QString inUse = settings().wordList();
    for (const SchoolYearList &list : lists) {
        if (list.path == inUse)
            menu.current = int(menu.choices.size());
        menu.choices << list.name;
    }
    menu.choices << QCoreApplication::translate("Program", "Another list...");
    menu.fallback = int(menu.choices.size()) - 1;
    menu.separatorBefore = menu.fallback;
    QWidget *anchor = m_intro ? static_cast<QWidget *>(m_intro->Command3) : nullptr;
    m_services.dialogs.chooseOne(anchor, menu, [this, lists](int chosen) {
        if (chosen >= 0 && chosen < lists.size())
            wordListChosen(lists[chosen].path);
        else if (chosen == lists.size())
            chooseWordListFile();
    });
}

void Program::chooseWordListFile()
{
    FileDialogRequest request;
    request.title = QCoreApplication::translate("Program", "Choose a word list");
    request.filter = QCoreApplication::translate("Program", "Word lists (*.txt *.kvtml)|*.txt;*.kvtml");
    request.initDir = dialogFolder(settings()) + QLatin1Char('/');
    m_services.dialogs.chooseToOpen(m_intro, request, [this](const QString &path) {
        rememberDialogFolder(settings(), path);
        wordListChosen(path);
    });
}

void Program::wordListChosen(const QString &path)
{
    Form2 *intro = m_intro;
    // The quiz starts only from "Let's get on with it...": whatever became of
    // the list, the introduction screen stays in front.
    if (!path.isEmpty() && chooseWordList(m_services, m_quiz, path, intro)) {
        if (m_main)
            m_main->setWordFontSize(m_quiz.fontSize());
        showListInUse();
    }
    if (m_intro) {
        m_intro->raise();
        m_intro->activateWindow();
    }
}
