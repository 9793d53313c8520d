#include "app/form1.h"

#include "app/drawing_loop.h"
#include "app/renderer_host.h"
#include "app/word_list_reading.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/settings.h"
#include "platform/speech/speaker.h"
#include "platform/services.h"
#include "platform/every_screen.h"
#include "platform/screen_awake.h"
#include "platform/speaker_icon.h"
#include "platform/twips.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {
const QColor kWhite(255, 255, 255);
const char *const kArial = "Arial";
const char *const kTnr = "Times New Roman";
const char *const kSans = "MS Sans Serif";
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignTop;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;
constexpr bool kHidden = false;
constexpr bool kShown = true;

QCursor makeInvisibleCursor()
{
    QPixmap blank(32, 32);
    blank.fill(Qt::transparent);
    return QCursor(blank, 6, 7);
}
} // namespace

Form1::Form1(Services &services, Quiz &quiz, StartUpFacts facts)
    : FormWindow(nullptr, Qt::Window | Qt::FramelessWindowHint), Timer1(services.wakeUps, [this] { Timer1_Timer(); }),
      m_services(services), m_quiz(quiz), m_facts(facts), m_invisibleCursor(makeInvisibleCursor())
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
    setFocusPolicy(Qt::TabFocus);
    const double tpp = twipsPerPixel();
    resize(int(10380 / tpp), int(8535 / tpp));
    createControls();
    createWholeWordPanel();
    setFrameClock(services.clock);
    connectControls();
    RendererHost host = rendererHostFor(services, *this);
    host.onEntry = [this] {
        hideForDesign();
        updateWatching(true);
    };
    host.onRecord = [this] {
        history.record(design);
        updateWatching(true);
    };
    host.onTestFinished = [this] { setMousePointer(0); };
    m_renderer = std::make_unique<Renderer>(design, surface(), services.random, services.clock, std::move(host));
    m_drawing = std::make_unique<DrawingLoop>(*m_renderer, services.wakeUps);
    connect(m_drawing.get(), &DrawingLoop::finished, this, [this] { drawingFinished(); });
    for (QWidget *child : findChildren<QWidget *>())
        child->setMouseTracking(true);
    installKeyPreview();
}

Form1::~Form1()
{
    // The drawing's stack goes before the renderer it runs in.
    m_drawing.reset();
}

void Form1::createControls()
{
    using F = Form1;
    // In the order Tab moves the focus. Place and size in twips: left, top, width, height.
    makeControls<Form1>(
        this,
        {
            {&F::Label1, "Label1", QT_TR_NOOP("Type the missing letter."), {1800, 120, 5895, 615}, kArial, 27.75, kCentre},
            {&F::Label2, "Label2", "", {2520, 4920, 7575, 855}, kArial, 36, kCentre},
            {&F::Label6, "Label6", "", {2520, 6000, 7575, 855}, kArial, 36, kCentre},
            {&F::Label9, "Label9", QT_TR_NOOP("Here is one more hint."), {240, 2760, 4095, 495}, kArial, 20.25, kLeft, kHidden},
            {&F::Label8, "Label8", "", {2640, 7080, 7575, 855}, kArial, 36, kCentre, kHidden},
            {&F::Label3, "Label3", QT_TR_NOOP("Sorry!  The correct answer is:"), {2640, 3960, 5535, 495}, kArial, 20.25, kLeft,
             kHidden},
            {&F::Label4, "Label4", "", {8640, 3960, 735, 495}, kArial, 20.25, kLeft, kHidden},
            {&F::Text1, "Text1", "", {1560, 4680, 615, 615}, kArial, 24},
            {&F::Command1, "Command1", QT_TR_NOOP("Go"), {2280, 4680, 735, 615}, kTnr, 18, kCentre, kHidden},
            {&F::hearButton, "hearButton", "", {3120, 4680, 615, 615}, kTnr, 18, kCentre, kHidden},
            {&F::Command3, "Command3", QT_TR_NOOP("Try another"), {360, 3960, 2055, 495}, kTnr, 14.25, kCentre, kHidden},
            {&F::Label7, "Label7", QT_TR_NOOP("Correct"), {960, 6840, 1455, 375}, kArial, 15.75, kLeft},
            {&F::Label10, "Label10", QT_TR_NOOP("Hints needed"), {960, 7320, 2415, 375}, kArial, 15.75, kLeft},
            {&F::Label11, "Label11", QT_TR_NOOP("Missed"), {960, 7800, 1095, 375}, kArial, 15.75, kLeft},
            {&F::Label12, "Label12", "0", {0, 6840, 735, 375}, kArial, 15.75, kRight},
            {&F::Label13, "Label13", "0", {0, 7320, 735, 375}, kArial, 15.75, kRight},
            {&F::Label14, "Label14", "0", {0, 7800, 735, 375}, kArial, 15.75, kRight},
            {&F::Command2, "Command2", QT_TR_NOOP("Quit"), {120, 120, 1215, 495}, kTnr, 14.25},
            {&F::Command8, "Command8", QT_TR_NOOP("Show Introduction screen"), {120, 720, 1215, 735}, kSans, 8.25},
            {&F::Command6, "Command6", QT_TR_NOOP("Just do the next design!"), {1800, 3120, 4935, 855}, kTnr, 15.75, kCentre,
             kHidden},
            {&F::Label5, "Label5", QT_TR_NOOP("Save as:"), {240, 1800, 1455, 375}, kTnr, 14.25, kLeft, kHidden},
            {&F::Text2, "Text2", "", {1800, 1800, 1695, 375}, kSans, 8.25, kLeft, kHidden},
            {&F::Command4, "Command4", QT_TR_NOOP("Save"), {3600, 1800, 855, 375}, kSans, 8.25, kCentre, kHidden},
            {&F::Command5, "Command5", QT_TR_NOOP("Load"), {3600, 1800, 735, 375}, kSans, 8.25, kCentre, kHidden},
            {&F::Command7, "Command7", QT_TR_NOOP("Browse"), {1800, 2280, 735, 375}, kSans, 8.25, kCentre, kHidden},
            {&F::Command9, "Command9", QT_TR_NOOP("Cancel"), {2880, 2280, 1455, 375}, kSans, 8.25, kCentre, kHidden},
        },
        kWhite);
    Text1->setMaxLength(1);
    Text1->setAlignment(Qt::AlignLeft);
    // A palette, not a style sheet: style sheets bring in a whole engine of their own.
    QPalette go = Command1->palette();
    go.setColor(QPalette::Button, QColor(192, 255, 192));
    Command1->setPalette(go);

    pausedMark = makeLabel(this, "pausedMark", tr("Paused"), {0, 120, 1215, 375},
                           controlFont(QString::fromLatin1(kArial), 14.25), kCentre, kWhite,
                           qColour(kWindowBackColour));
    pausedMark->hide();
    noticeMark = makeLabel(this, "noticeMark", QString(), {0, 600, 4935, 375},
                           controlFont(QString::fromLatin1(kArial), 14.25), kRight, kWhite,
                           qColour(kWindowBackColour));
    noticeMark->hide();
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(2000);
    connect(&m_noticeTimer, &QTimer::timeout, noticeMark, &QWidget::hide);
    placePausedMark();

    hearButton->setIcon(speakerIcon(*style()));
    hearButton->setIconSize(hearButton->size() * 2 / 3);
    hearButton->setAccessibleName(tr("Hear the word"));
    hearButton->setFocusPolicy(Qt::NoFocus);

    questionControls = {Label1, Label2, Label6, Text1, hearButton};
    revealControls = {Label3, Label4, Command3};
    counters = {Label7, Label10, Label11, Label12, Label13, Label14};
    navigation = {Command2, Command8};
    // Text2 last: while it has the focus, the others go first.
    panel = {Label5, Command5, Command9, Command7, Command4, Text2};
}

void Form1::connectControls()
{
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(hearButton, &QPushButton::clicked, this, [this] { hearTheWord(); });
    connect(&speaker(), &Speaker::availabilityChanged, this, [this] { updateHearButton(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    // A name typed after a browse is the one to use, not the dialog's path.
    connect(Text2, &QLineEdit::textEdited, this, [this] { filebrowsed = false; });
    connect(Text2, &QLineEdit::returnPressed, this, [this] { Text2_Enter(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
}

void Form1::end() { m_services.ender.end(); }

void Form1::setPaused(bool paused)
{
    design.paused = paused;
    pausedMark->setVisible(paused);
    if (paused)
        pausedMark->raise();
    else
        m_drawing->wake(); // a paused design sleeps until woken
}

void Form1::placePausedMark()
{
    // At the top right, clear of the buttons and the panel at the top left.
    moveTwips(pausedMark, std::floor(ScaleWidth()) - 1215 - 120, 120);
    moveTwips(noticeMark, std::floor(ScaleWidth()) - 4935 - 120, 600);
}

void Form1::showNotice(const QString &text)
{
    noticeMark->setText(text);
    noticeMark->show();
    noticeMark->raise();
    m_noticeTimer.start();
}

void Form1::Text2_Enter()
{
    if (Command4->isVisible())
        Command4->click();
    else if (Command5->isVisible())
        Command5->click();
}

void Form1::startUp()
{
    Services &s = m_services;
    s.random.randomize(s.clock.timer());
    browsed = false;
    // A list chosen with "Change Word List" is kept; otherwise the one chosen
    // last time, or the default list. A screen saver asks no questions and needs none.
    if (quiz().numofwords == 0 && !m_facts.startsAsScreenSaver)
        readStartingWordList(s, quiz(), this);
    setWordFontSize(quiz().fontSize());
    design.MinimumDesignTime = 2.75;
    processingkey = false;
    design.autocycle = false;
    design.timeperdesign = 180;
    design.testingMachineSpeed = true;
    // The speed test draws its design on the main screen, which shows none
    // of it: drawn flat out, the design would flash, and held back it would
    // not be counted.
    setDrawingShown(false);
    showScreen();
    Command5_Click();
    // Without its design (a message said why) there is no test to wait for.
    if (design.testingMachineSpeed && !m_drawing->isDrawing())
        afterSpeedTest();
}

void Form1::afterSpeedTest()
{
    setDrawingShown(true);
    if (m_services.ender.ended())
        return;
    design.testingMachineSpeed = false;
    history.designNumber = Variant::integer(-1);
    history.MaxDesignsSaved = Variant::integer(7);
    if (m_facts.startsAsScreenSaver)
        bypassSpelling = true;
    setup();
    m_startedUp = true;
    emit startedUp();
}

void Form1::drawingFinished()
{
    updateWatching(false);
    if (design.testingMachineSpeed)
        afterSpeedTest();
}

void Form1::runScreenSaver()
{
    // What C, then Q, do on a design-only screen.
    design.autocycle = true;
    screensavermode = true;
    design.timeperdesign = 90;
    Command6_Click();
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
    design.doingdesign = false;
    updateWatching(false);
    Label8->hide();
    Command2->show();
    Command8->show();
    if (!bypassSpelling) {
        const bool wholeWord = wholeWordWanted();
        useQuestionControls(wholeWord);
        // The rest comes with Timer1's tick, once the window is clear.
        if (wholeWord)
            askWholeWord();
        else
            askQuestion();
        return;
    }
    Command6->show();
    Command6->setFocus();
    showAtRest();
}

void Form1::showAtRest()
{
    showScreen();
    applyLayoutRule();
    if (design.autocycle)
        setPaused(true);
    if (!bypassSpelling && !Text1->isHidden()) {
        Text1->setFocus();
        // A new question, now on screen: its word, once, when asked for. It is
        // said once the program is back in its event loop, and only if no
        // other question has taken its place by then: the quiz's start asks
        // twice in a row, and the first question's word is never to be heard.
        if (m_services.settings && m_services.settings->readAloud() && !m_spokenWords.isEmpty()) {
            QTimer::singleShot(0, this, [this, asked = m_questionsAsked] {
                if (asked == m_questionsAsked && quiz().awaitinganswer && !m_spokenWords.isEmpty())
                    speaker().speak({m_spokenWords.first()});
            });
        }
    }
}

bool Form1::askQuestion()
{
    Services &s = m_services;
    ++m_questionsAsked;
    Text1->setEnabled(true);
    quiz().awaitinganswer = true;

    design.starttime = s.clock.now();
    const QuestionResult q = quiz().findQuestion(s.random, s.clock);
    if (q.outcome == QuestionOutcome::NoLetter) {
        // The program ends once the message has been read. No question waits
        // meanwhile: the quiz's start, which asks twice, asks no second one
        // (another search of seconds, with the message's OK unanswered, and
        // the same message again).
        quiz().awaitinganswer = false;
        s.dialogs.showMessage(this, tr("Letters do not occur in enough words in this text file."), [this] { end(); });
        return false;
    }
    Label2->setText(q.question);
    if (q.outcome == QuestionOutcome::NoHint) {
        ShowWordListError();
        return false;
    }
    hintwords = q.hintwords;
    m_spokenWords.clear();
    for (int k : {1, 2, 3})
        m_spokenWords << QString::fromStdU32String(quiz().words[size_t(q.wordindex[size_t(k)])]);
    Label6->setText(hintwords[2]);
    setBackColor(kWindowBackColour);

    // The tick clears the last design away, so the question comes on a clean window.
    Timer1.start();
    return true;
}

Speaker &Form1::speaker() { return m_services.speaker ? *m_services.speaker : m_noSpeech; }

void Form1::hearTheWord()
{
    // The word, then the hint words shown so far; never the letter alone.
    speaker().speak(m_spokenWords.mid(0, Label8->isVisible() ? 3 : 2));
}

void Form1::updateHearButton()
{
    const bool available = speaker().available();
    hearButton->setEnabled(available);
    hearButton->setToolTip(available ? tr("Hear the word") : speaker().reason());
}

void Form1::Timer1_Timer()
{
    Timer1.stop();
    surface().cls();
    // "*" meanwhile made the screen design-only: no question to show.
    if (quiz().awaitinganswer && !showWholeWordQuestion()) {
        Label3->hide();
        Label4->hide();
        Text1->setText(QString());
        showControls(questionControls);
        showControls(counters);
        updateHearButton();
    }
    showAtRest();
}

void Form1::ShowWordListError()
{
    // The counters and the way back to the introduction screen go too: the
    // only ways on from here are X and Esc, as the text says.
    hideControls(questionControls);
    hideControls(revealControls);
    hideControls({Text2, Command1});
    hideControls(navigation);
    hideControls(counters);
    showScreen();
    setBackColor(kWindowBackColour);
    Surface &out = surface();
    out.foreColor = Rgb{0, 0, 0};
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
    quiz().wordlisterror = true;
}

bool Form1::canBeAnAnswer(const QString &typed) const
{
    const std::u32string entry = typed.toStdU32String();
    if (entry.size() != 1 || QChar::isLetter(entry[0]))
        return true;
    // A digit, a space or a mark is a letter only when the list has words
    // that hold it (an apostrophe, a hyphen), so it can be the one asked for.
    const auto &words = m_quiz.words;
    return std::any_of(words.begin(), words.end(),
                       [&](const std::u32string &w) { return w.find(entry[0]) != std::u32string::npos; });
}

void Form1::Text1_Change()
{
    // Anything else typed is not a try: the box stays empty and "Go" hidden.
    if (!canBeAnAnswer(Text1->text())) {
        Text1->setText(QString());
        return;
    }
    const Text1Change change = quiz().text1Changed(Text1->text());
    if (change.changed) {
        // Runs this handler again with the converted letter.
        Text1->setText(change.text);
    }
    if (change.go == GoButton::Hide) {
        Command1->hide();
    } else if (change.go == GoButton::Show) {
        Command1->show();
        Command1->setFocus();
    }
}

void Form1::Command1_Click()
{
    design.fileloaded = false;
    const GoResult result = quiz().go(Text1->text(), Label8->isVisible());
    tellRecordMessages(m_services, quiz(), this);
    switch (result.answer) {
    case Answer::Right:
        if (result.afterSecondHint)
            Label13->setText(QString::number(quiz().numhints));
        if (result.clearInstruction)
            Label1->setText(QString());
        Label12->setText(QString::number(quiz().numcorrect));
        dographics();
        break;
    case Answer::SecondWrong: {
        Label3->show();
        // The whole word, its letter in place, beside "Sorry!  The correct answer is:".
        Label4->setText(m_spokenWords.isEmpty() ? quiz().missingLetterText() : m_spokenWords.first());
        const QFontMetrics metrics = Label4->fontMetrics();
        const int wordWidth = metrics.horizontalAdvance(Label4->text()) + metrics.averageCharWidth();
        Label4->resize(std::max(int(735 / twipsPerPixel()), wordWidth), Label4->height());
        applyLayoutRule();
        Label4->show();
        Command3->show();
        Command3->setFocus();
        Command1->hide();
        Text1->setEnabled(false);
        Label14->setText(QString::number(quiz().nummissed));
        break;
    }
    case Answer::FirstWrong:
        Label9->show();
        Label8->setText(hintwords[3]);
        Label8->show();
        Text1->setText(QString());
        Text1->setFocus();
        break;
    }
}

void Form1::Command3_Click()
{
    setup();
    Command3->hide();
    Label9->hide();
}

void Form1::setWordFontSize(int points)
{
    for (QLabel *label : {Label2, Label6, Label8}) {
        QFont f = label->font();
        f.setPointSizeF(points);
        label->setFont(f);
    }
}

void Form1::applyLayoutRule()
{
    const double cx = std::floor(ScaleWidth() / 2);
    const double cy = std::floor(ScaleHeight() / 2);
    moveTwips(Label1, cx - 2950, cy - 3500);
    moveTwips(Label9, cx - 2050, cy - 2500);
    moveTwips(Label2, cx - 3800, cy - 1500);
    moveTwips(Label6, cx - 3800, cy - 300);
    moveTwips(Label8, cx - 3800, cy + 900);
    moveTwips(Text1, cx - 850, cy + 2100);
    moveTwips(Command1, cx + 30, cy + 2100);
    moveTwips(hearButton, cx + 855, cy + 2100);
    moveTwips(Label3, cx - 4300, cy + 3300);
    moveTwips(Label4, cx + 1250, cy + 3300);
    // "Try another" makes way for a revealed word longer than the letter's place.
    const double label4Right = (Label4->x() + Label4->width()) * twipsPerPixel();
    moveTwips(Command3, Label4->width() > int(735 / twipsPerPixel()) ? label4Right + 120 : cx + 1900, cy + 3300);
}

void Form1::resizeEvent(QResizeEvent *event)
{
    FormWindow::resizeEvent(event);
    // The window reaches its full size after it is shown: centre the quiz again.
    applyLayoutRule();
    placePausedMark();
}

void Form1::Command2_Click() { end(); }

void Form1::Command6_Click()
{
    design.fileloaded = false;
    setPaused(false);
    hideControls(questionControls);
    hideControls(counters);
    Command1->hide();
    bypassSpelling = true;
    processingkey = false;
    dographics();
}

void Form1::Command8_Click() { emit introRequested(int(design.machinespeed.toDouble())); }

void Form1::dographics() { m_drawing->startNow(); }

void Form1::stopDrawing()
{
    Timer1.stop();
    m_drawing->stop();
}

void Form1::updateWatching(bool drawing)
{
    ScreenAwake *awake = m_services.screenAwake;
    if (!awake)
        return;
    if (drawing && (bypassSpelling || design.autocycle) && !screensavermode && !design.testingMachineSpeed)
        awake->watchingStarted();
    else
        awake->watchingStopped();
}

void Form1::hideForDesign()
{
    // Mouse events at the pointer's place now (the window appearing or
    // changing under it) are no movement of the mouse.
    m_lastPointer = QCursor::pos(screen());
    setMousePointer(99);
    // A question's clear is not wanted any more: the design has the window.
    Timer1.stop();
    // The reward has begun: the word has done its work.
    speaker().stop();
    Label8->setText(QString());
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        w->hide();
    pausedMark->setVisible(design.paused);
    noticeMark->setVisible(m_noticeTimer.isActive());
    // Keys now go to the window itself, not to a hidden control.
    setFocus();
}

void Form1::setMousePointer(int pointer)
{
    if (pointer == 99)
        setCursor(m_invisibleCursor);
    else
        unsetCursor();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // The window has no close box; closing it some other way (the window
    // manager's key) ends the program as "Quit" does.
    event->ignore();
    end();
}
