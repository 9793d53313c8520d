#include "app/form1.h"

#include "app/drawing_loop.h"
#include "app/screen_fit.h"
#include "app/word_list_reading.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/services.h"
#include "platform/every_screen.h"
#include "platform/screen_awake.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cmath>

using namespace ControlStyle;

Form1::Form1(Services &services, Quiz &quiz, StartUpFacts facts)
    : FormWindow(nullptr, Qt::Window | Qt::FramelessWindowHint), m_services(services), m_facts(facts)
{
    setObjectName(QStringLiteral("Form1"));
    // An ordinary top-level window: task bars, Alt-Tab and docks list it
    // under the program's name and icon (it has no caption bar to show them).
    setWindowTitle(QStringLiteral("Quillmere"));
    setBackColor(kWindowBackColour);
    setFont(controlFont(QString::fromLatin1(kArial), 24));
    surface().setFont("Arial", 24);
    // Moves without a button pressed must reach the window: they end designs.
    setMouseTracking(true);
    // The window takes the focus when a design begins (hideForDesign), never
    // from a click: a click on the speaker button, which takes no focus,
    // would otherwise hand it to the window and away from the answer box.
    // Nor from Tab, which would stop on the window with nothing to show.
    setFocusPolicy(Qt::NoFocus);
    const double tpp = twipsPerPixel();
    resize(int(10380 / tpp), int(8535 / tpp));
    // The parts make the window's controls in the order Tab moves the focus
    // and in which they lie over one another: the question's, the window's
    // own, the panel's, the marks, and last the whole-word panel.
    m_question = std::make_unique<QuestionPanel>(*this, quiz, services.speaker, services.settings, services.dialogs,
                                                 services.wakeUps, services.clock, services.random);
    m_view = std::make_unique<DesignView>(*this, services.random, services.clock, services.wakeUps,
                                          services.workSeconds);
    createControls();
    m_panel = std::make_unique<SaveLoadPanel>(*this, *m_view, m_state, services.dialogs, services.clock,
                                              services.programFolder, navigation);
    m_view->createMarks();
    m_question->createWholeWordPanel();
    setFrameClock(services.clock);
    connectParts();
    for (QWidget *child : findChildren<QWidget *>())
        child->setMouseTracking(true);
    installKeyPreview();
}

Form1::~Form1() = default;

void Form1::createControls()
{
    using F = Form1;
    makeControls<Form1>(
        this,
        {
            {&F::Command2, "Command2", QT_TR_NOOP("Quit"), {120, 120, 1215, 495}, kTimes, 14.25},
            {&F::Command8, "Command8", QT_TR_NOOP("Show Introduction screen"), {120, 720, 1215, 735}, kSansSerif, 8.25},
            {&F::Command6, "Command6", QT_TR_NOOP("Just do the next design!"), {1800, 3120, 4935, 855}, kTimes, 15.75, kCentre,
             kHidden},
        },
        kLabelText);
    navigation = {Command2, Command8};
}

void Form1::connectParts()
{
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });

    QuestionPanel *question = m_question.get();
    connect(question, &QuestionPanel::questionStarted, this,
            [this] { m_view->design.starttime = m_services.clock.now(); });
    connect(question, &QuestionPanel::questionShown, this, [this] { showAtRest(); });
    connect(question, &QuestionPanel::answeredRight, this, [this] { drawReward(); });
    connect(question, &QuestionPanel::layoutChanged, this, [this] { applyLayoutRule(); });
    connect(question, &QuestionPanel::nextQuestionWanted, this, [this] { setup(); });
    connect(question, &QuestionPanel::wordListError, this, [this] { enterScreen(Screen::WordListError); });
    connect(question, &QuestionPanel::answerShown, this, [this] { enterScreen(Screen::AnswerShown); });
    connect(m_panel.get(), &SaveLoadPanel::designsOnlyWanted, this, [this] { enterScreen(Screen::DesignOnly); });
    connect(question, &QuestionPanel::endWanted, this, [this] { end(); });

    DesignView *view = m_view.get();
    connect(view, &DesignView::designEntered, this, [this] {
        hideForDesign();
        updateWatching(true);
    });
    connect(view, &DesignView::designRecorded, this, [this] { updateWatching(true); });
    connect(view, &DesignView::drawingFinished, this, [this] { drawingEnded(); });
    connect(view, &DesignView::designLeft, this, [this] { setup(); });
}

void Form1::end() { m_services.ender.end(); }

void Form1::startSpeedTest()
{
    if (m_speedTestStarted)
        return;
    m_speedTestStarted = true;
    Services &s = m_services;
    s.random.randomize(s.clock.timer());
    m_panel->browsed = false;
    // A list chosen with "Change Word List" is kept; otherwise the one chosen
    // last time, or the default list. A screen saver asks no questions and needs none.
    Quiz &quiz = m_question->quiz();
    if (quiz.numofwords == 0 && !m_facts.startsAsScreenSaver)
        readStartingWordList(s, quiz, this);
    setWordFontSize(quiz.fontSize());
    DesignState &design = m_view->design;
    design.MinimumDesignTime = 2.75;
    m_state.setPanelOpen(false);
    m_view->setAutocycle(false);
    m_view->setTimePerDesign(180);
    enterScreen(Screen::SpeedTest);
    // The test draws on the window as the screen will show it: a window not
    // shown yet takes the size it will have.
    if (!isVisible())
        takeShownSize();
    // Without its design (a message said why) there is no test to wait for.
    if (!m_panel->loadSpeedTest())
        speedTestEnded();
}

void Form1::startUp()
{
    if (m_startUpAsked)
        return;
    m_startUpAsked = true;
    showScreen();
    startSpeedTest();
    // Its result ready (run while the introduction screen showed), the rest
    // follows at once; otherwise when the test ends.
    if (m_speedTestDone)
        afterSpeedTest();
}

void Form1::speedTestEnded()
{
    m_speedTestDone = true;
    if (m_startUpAsked)
        afterSpeedTest();
}

void Form1::takeShownSize()
{
    QScreen *s = m_homeScreen ? m_homeScreen.data() : QGuiApplication::primaryScreen();
    if (!m_facts.fullScreen || !s)
        return;
    // Its size alone: giving it its screen now would make its native window,
    // whose events would leave the program a time from before another window
    // took the keyboard; the X server refuses to give the introduction screen
    // the keyboard back on a request stamped with such a time.
    const QSize before = size();
    setGeometry(s->geometry());
    // A window not shown hears of its size when it is shown; the drawing
    // needs it now.
    QResizeEvent resized(size(), before);
    QCoreApplication::sendEvent(this, &resized);
}

void Form1::afterSpeedTest()
{
    if (m_restOfStartUp || m_services.ender.ended())
        return;
    m_restOfStartUp = true;
    m_view->history.designNumber = Variant::integer(-1);
    m_view->history.MaxDesignsSaved = Variant::integer(7);
    // A screen saver asks no questions: its rest is the design-only screen.
    if (m_facts.startsAsScreenSaver)
        enterScreen(Screen::DesignOnly);
    setup();
    m_startedUp = true;
    emit startedUp();
}

void Form1::drawingEnded()
{
    updateWatching(false);
    if (m_view->speedTestEnded())
        speedTestEnded();
}

void Form1::runScreenSaver()
{
    // What C, Q, and then the design-only button do.
    m_view->setAutocycle(true);
    enterScreen(Screen::ScreenSaver);
    drawDesignOnly();
}

void Form1::showScreen()
{
    if (m_facts.fullScreen && m_facts.startsAsScreenSaver) {
        // One design over all the monitors: designs draw one at a time on
        // the program's one thread, so one window spans them all.
        showOverEveryScreen(this);
        return;
    }
    if (m_facts.fullScreen) {
        // The screen the introduction was on, and only that one. Without a
        // window manager the full-screen request alone does not resize the
        // window: give it the whole screen first.
        if (QScreen *s = m_homeScreen ? m_homeScreen.data() : QGuiApplication::primaryScreen()) {
            setScreen(s);
            setGeometry(s->geometry());
        }
        showFullScreen();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void Form1::setup()
{
    Services &s = m_services;
    s.random.randomize(s.clock.timer());
    m_view->endDesign();
    // Screen-saver mode draws designs until a key or the mouse ends the program.
    if (m_state.screensavermode()) {
        m_view->drawNewDesign();
        return;
    }
    enterScreen(m_state.bypassSpelling() ? Screen::DesignOnly : Screen::Question);
}

void Form1::enterScreen(Screen screen)
{
    m_state.m_screen = screen;
    // The speed test draws on the window, which shows none of it: drawn flat
    // out, its design would flash, and held back it would not be counted.
    setDrawingShown(screen != Screen::SpeedTest);
    const bool atRest = !m_view->doingdesign() && !m_state.panelOpen();
    switch (screen) {
    case Screen::SpeedTest:
    case Screen::AnswerShown: // the question panel shows the answer
    case Screen::Design:      // the design hides every control as it begins
        break;
    case Screen::Question:
        m_question->Label8()->hide();
        showControls(navigation);
        // The rest comes with Timer1's tick, once the window is clear.
        m_question->ask();
        break;
    case Screen::DesignOnly:
        m_question->quiz().awaitinganswer = false;
        hideControls(m_question->questionControls());
        hideControls(m_question->counters());
        hideControls({m_question->Label8(), m_question->Text1(), m_question->Command1()});
        if (atRest) {
            showControls(navigation);
            Command6->show();
            Command6->setFocus();
            showAtRest();
        }
        break;
    case Screen::ScreenSaver:
        m_view->setTimePerDesign(90);
        break;
    case Screen::WordListError:
        ShowWordListError();
        break;
    }
    updateWatching(m_view->doingdesign());
}

void Form1::showAtRest()
{
    showScreen();
    applyLayoutRule();
    if (m_view->autocycle())
        m_view->setPaused(true);
    if (!m_state.bypassSpelling())
        m_question->atRest();
}

void Form1::ShowWordListError()
{
    // The counters and the way back to the introduction screen go too: the
    // only ways on from here are X and Esc, as the text says.
    hideControls(m_question->questionControls());
    hideControls(m_question->revealControls());
    hideControls({m_panel->Text2(), m_question->Command1()});
    hideControls(navigation);
    hideControls(m_question->counters());
    showScreen();
    setBackColor(kWindowBackColour);
    Surface &out = surface();
    // Black on the designed blue; white where high contrast made it black.
    out.foreColor = qGray(palette().color(QPalette::Window).rgb()) < 64 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
    out.cls();
    out.currentY = 3000;
    out.setFont("Arial", 20);
    for (const char *line : {QT_TR_NOOP("   An error has occurred."), QT_TR_NOOP("   The computer was unable to find another"),
                             QT_TR_NOOP("   word with a particular letter."),
                             QT_TR_NOOP("   Make sure that the text file:  wordlist.txt"),
                             QT_TR_NOOP("   has plenty of words, and that all the letters"),
                             QT_TR_NOOP("   of the alphabet are well represented."), "",
                             QT_TR_NOOP("   Press 'x' to exit the program")})
        out.print(*line ? tr(line).toStdString() : std::string());
    m_question->quiz().wordlisterror = true;
}

void Form1::setWordFontSize(int points) { m_question->setWordFontSize(points); }

void Form1::applyLayoutRule()
{
    const QuestionPanel &q = *m_question;
    QLabel *Label4 = q.Label4();
    const double cx = std::floor(ScaleWidth() / 2);
    const double cy = std::floor(ScaleHeight() / 2);
    moveTwips(q.Label1(), cx - 2950, cy - 3500);
    moveTwips(q.Label9(), cx - 2050, cy - 2500);
    moveTwips(q.Label2(), cx - 3800, cy - 1500);
    moveTwips(q.Label6(), cx - 3800, cy - 300);
    moveTwips(q.Label8(), cx - 3800, cy + 900);
    moveTwips(q.Text1(), cx - 850, cy + 2100);
    moveTwips(q.Command1(), cx + 30, cy + 2100);
    moveTwips(q.hearButton(), cx + 855, cy + 2100);
    moveTwips(q.Label3(), cx - 4300, cy + 3300);
    moveTwips(Label4, cx + 1250, cy + 3300);
    // "Try another" makes way for a revealed word longer than the letter's place.
    const double tpp = ::twipsPerPixel(this);
    const double label4Right = (Label4->x() + Label4->width()) * tpp;
    moveTwips(q.Command3(), Label4->width() > int(735 / tpp) ? label4Right + 120 : cx + 1900, cy + 3300);
}

void Form1::resizeEvent(QResizeEvent *event)
{
    FormWindow::resizeEvent(event);
    // A window too small for the layout (a small screen, 200 %) shows it whole, smaller.
    const double tpp = 1440.0 / std::max(1, logicalDpiX());
    applyScreenFit(this, screenFit(width() * tpp, height() * tpp));
    // The window reaches its full size after it is shown: centre the quiz again.
    applyLayoutRule();
    m_view->placeMarks();
}

void Form1::Command2_Click() { end(); }

void Form1::Command6_Click() { drawDesignOnly(); }

void Form1::drawDesignOnly()
{
    m_state.setPanelOpen(false);
    // Designs only from now on (in screen-saver mode they are already).
    if (!m_state.bypassSpelling())
        enterScreen(Screen::DesignOnly);
    m_view->setPaused(false);
    m_view->drawNewDesign();
}

void Form1::Command8_Click() { emit introRequested(int(m_view->design.machinespeed.toDouble())); }

void Form1::drawReward()
{
    enterScreen(Screen::Design);
    // A design made for this answer, not one loaded before.
    m_view->drawNewDesign();
}

void Form1::stopDrawing()
{
    m_question->Timer1().stop();
    m_view->stopDrawing();
}

void Form1::updateWatching(bool drawing)
{
    ScreenAwake *awake = m_services.screenAwake;
    if (!awake)
        return;
    const Screen screen = m_state.screen();
    if (drawing && (screen == Screen::DesignOnly || m_view->autocycle()) && screen != Screen::ScreenSaver &&
        screen != Screen::SpeedTest)
        awake->watchingStarted();
    else
        awake->watchingStopped();
}

void Form1::hideForDesign()
{
    // Mouse events at the pointer's place now (the window appearing or
    // changing under it) are no movement of the mouse.
    m_lastPointer = QCursor::pos(screen());
    m_view->setMousePointer(99);
    m_question->designBegins();
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        w->hide();
    m_view->showMarksOverDesign();
    // Keys now go to the window itself, not to a hidden control.
    setFocus();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // The window has no close box; closing it some other way (the window
    // manager's key) ends the program as "Quit" does.
    event->ignore();
    end();
}
