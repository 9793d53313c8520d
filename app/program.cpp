#include "app/program.h"

#include "app/form1.h"
#include "app/form2.h"
#include "app/screen_saver.h"
#include "app/word_list_reading.h"
#include "platform/x11_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>

Program::Program(Services &services, bool fullScreen) : m_services(services)
{
    m_facts.fullScreen = fullScreen;
    m_quiz.review.folder = services.recordFolder;
}

Program::~Program()
{
    delete m_intro.data();
}

Form2 *Program::intro() const { return m_intro; }

Form2 *Program::showIntro()
{
    if (!m_intro) {
        m_intro = new Form2(m_services, m_quiz);
        QObject::connect(m_intro, &Form2::startRequested, [this] { startQuiz(); });
        QObject::connect(m_intro, &Form2::wordListRequested, [this] { changeWordList(); });
        QObject::connect(m_intro, &Form2::closeRequested, [this] { showMainScreen(); });
    }
    m_intro->show();
    m_intro->raise();
    m_intro->activateWindow();
    return m_intro;
}

Form1 *Program::mainScreen()
{
    if (!m_main) {
        m_main = std::make_unique<Form1>(m_services, m_quiz, m_facts);
        QObject::connect(m_main.get(), &Form1::introRequested, [this](int speed) { returnToIntro(speed); });
        m_main->setHomeScreen(homeScreen());
        m_main->startUp();
    }
    return m_main.get();
}

void Program::startQuiz()
{
    m_quiz.introdismissed = true;
    Form1 *main = mainScreen();
    if (m_services.ender.ended())
        return;
    main->setHomeScreen(homeScreen());
    main->showScreen();
    if (m_quiz.awaitinganswer)
        main->setup();
}

void Program::startScreenSaver()
{
    m_facts.startsAsScreenSaver = true;
    m_quiz.introdismissed = true;
    // Once the event loop runs: the designs then go on inside its events.
    QTimer::singleShot(0, [this] {
        Form1 *main = mainScreen();
        if (!m_services.ender.ended())
            main->runScreenSaver();
    });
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

void Program::showMainScreen()
{
    Form1 *main = mainScreen();
    main->setHomeScreen(homeScreen());
    main->showScreen();
}

void Program::returnToIntro(int machineSpeed)
{
    if (m_main)
        m_main->hide();
    showIntro()->showSpeedDots(machineSpeed);
    m_services.doEvents();
}

void Program::changeWordList()
{
    QWidget *parent = m_intro;
    FileDialogRequest request;
    request.filter = QStringLiteral("Text files (*.txt)|*.txt");
    request.initDir = m_services.programFolder + QLatin1Char('/');
    const QString path = m_services.dialogs.showOpen(parent, request);
    if (!path.isEmpty())
        readWordList(m_services, m_quiz, path, parent);
    // The size comes from the list read here; making the main screen (which
    // may read wordlist.txt) does not change it.
    const int size = m_quiz.fontSize();
    Form1 *main = mainScreen();
    if (m_services.ender.ended())
        return;
    main->setWordFontSize(size);
}
