#include "app/form1.h"

#include "app/controls.h"
#include "app/program.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/twips.h"

#include <QBitmap>
#include <QScreen>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace {
const QColor kBack(128, 128, 255);
const QColor kWhite(255, 255, 255);
const QString kArial = QStringLiteral("Arial");
const QString kTnr = QStringLiteral("Times New Roman");
const QString kSans = QStringLiteral("MS Sans Serif");
constexpr auto kCentre = Qt::AlignHCenter | Qt::AlignTop;
constexpr auto kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr auto kRight = Qt::AlignRight | Qt::AlignTop;

QCursor makeInvisibleCursor()
{
    QPixmap blank(32, 32);
    blank.fill(Qt::transparent);
    return QCursor(blank, 6, 7);
}
} // namespace

Form1::Form1(Program &program)
    : FormWindow(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_program(program),
      m_invisibleCursor(makeInvisibleCursor())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setBackColor(Rgb{128, 128, 255});
    setFont(controlFont(kArial, 24));
    surface().setFont("Arial", 24);
    // Moves without a button pressed must reach the window: they end designs.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    const double tpp = twipsPerPixel();
    resize(int(10380 / tpp), int(8535 / tpp));
    createControls();
    Services &services = m_program.services();
    setFrameClock(services.clock);
    RendererHost host;
    host.doEvents = services.doEvents;
    host.waitForEvents = services.waitForEvents;
    host.waitAtMost = services.waitAtMost;
    host.onEntry = [this] { hideForDesign(); };
    host.onRecord = [this] { history.record(design); };
    host.onTestFinished = [this] { setMousePointer(0); };
    m_renderer = std::make_unique<Renderer>(design, surface(), services.random, services.clock, std::move(host));
    for (QWidget *child : findChildren<QWidget *>())
        child->setMouseTracking(true);
    installKeyPreview();
}

Form1::~Form1() = default;

void Form1::createControls()
{
    Label1 = makeLabel(this, "Label1", QStringLiteral("Type the missing letter."), {1800, 120, 5895, 615},
                       controlFont(kArial, 27.75), kCentre, kWhite, kBack);
    Label2 = makeLabel(this, "Label2", QString(), {2520, 4920, 7575, 855}, controlFont(kArial, 36), kCentre, kWhite,
                       kBack);
    Label6 = makeLabel(this, "Label6", QString(), {2520, 6000, 7575, 855}, controlFont(kArial, 36), kCentre, kWhite,
                       kBack);
    Label9 = makeLabel(this, "Label9", QStringLiteral("Here is one more hint."), {240, 2760, 4095, 495},
                       controlFont(kArial, 20.25), kLeft, kWhite, kBack);
    Label8 = makeLabel(this, "Label8", QString(), {2640, 7080, 7575, 855}, controlFont(kArial, 36), kCentre, kWhite,
                       kBack);
    Label3 = makeLabel(this, "Label3", QStringLiteral("Sorry!  The correct answer is:"), {2640, 3960, 5535, 495},
                       controlFont(kArial, 20.25), kLeft, kWhite, kBack);
    Label4 = makeLabel(this, "Label4", QString(), {8640, 3960, 735, 495}, controlFont(kArial, 20.25), kLeft, kWhite,
                       kBack);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(controlFont(kArial, 24));
    Text1->setMaxLength(1);
    Text1->setAlignment(Qt::AlignLeft);
    placeTwips(Text1, 1560, 4680, 615, 615);

    Command1 = makeButton(this, "Command1", QStringLiteral("Go"), {2280, 4680, 735, 615}, controlFont(kTnr, 18));
    // A palette, not a style sheet: style sheets bring in a whole engine of their own.
    QPalette go = Command1->palette();
    go.setColor(QPalette::Button, QColor(192, 255, 192));
    Command1->setPalette(go);
    Command3 = makeButton(this, "Command3", QStringLiteral("Try another"), {360, 3960, 2055, 495},
                          controlFont(kTnr, 14.25));

    Label7 = makeLabel(this, "Label7", QStringLiteral("Correct"), {960, 6840, 1455, 375}, controlFont(kArial, 15.75),
                       kLeft, kWhite, kBack);
    Label10 = makeLabel(this, "Label10", QStringLiteral("Hints needed"), {960, 7320, 2415, 375},
                        controlFont(kArial, 15.75), kLeft, kWhite, kBack);
    Label11 = makeLabel(this, "Label11", QStringLiteral("Missed"), {960, 7800, 1095, 375}, controlFont(kArial, 15.75),
                        kLeft, kWhite, kBack);
    Label12 = makeLabel(this, "Label12", QStringLiteral("0"), {0, 6840, 735, 375}, controlFont(kArial, 15.75), kRight,
                        kWhite, kBack);
    Label13 = makeLabel(this, "Label13", QStringLiteral("0"), {0, 7320, 735, 375}, controlFont(kArial, 15.75), kRight,
                        kWhite, kBack);
    Label14 = makeLabel(this, "Label14", QStringLiteral("0"), {0, 7800, 735, 375}, controlFont(kArial, 15.75), kRight,
                        kWhite, kBack);

    Command2 = makeButton(this, "Command2", QStringLiteral("Quit"), {120, 120, 1215, 495}, controlFont(kTnr, 14.25));
    Command8 = makeButton(this, "Command8", QStringLiteral("Show Introduction screen"), {120, 720, 1215, 735},
                          controlFont(kSans, 8.25));
    Command6 = makeButton(this, "Command6", QStringLiteral("Just do the next design!"), {1800, 3120, 4935, 855},
                          controlFont(kTnr, 15.75));

    Label5 = makeLabel(this, "Label5", QStringLiteral("Save as:"), {240, 1800, 1455, 375}, controlFont(kTnr, 14.25),
                       kLeft, kWhite, kBack);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFont(controlFont(kSans, 8.25));
    placeTwips(Text2, 1800, 1800, 1695, 375);
    Command4 = makeButton(this, "Command4", QStringLiteral("Save"), {3600, 1800, 855, 375}, controlFont(kSans, 8.25));
    Command5 = makeButton(this, "Command5", QStringLiteral("Load"), {3600, 1800, 735, 375}, controlFont(kSans, 8.25));
    Command7 = makeButton(this, "Command7", QStringLiteral("Browse"), {1800, 2280, 735, 375},
                          controlFont(kSans, 8.25));
    Command9 = makeButton(this, "Command9", QStringLiteral("Cancel"), {2880, 2280, 1455, 375},
                          controlFont(kSans, 8.25));

    // Hidden at creation: the second hint, the revealed answer, "Go",
    // "Try another", design-only mode's button and the save and load panel.
    for (QWidget *w : std::initializer_list<QWidget *>{Label9, Label8, Label3, Label4, Command1, Command3, Command6,
                                                       Label5, Text2, Command4, Command5, Command7, Command9})
        w->hide();

    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    // A name typed after a browse is the one to use, not the dialog's path.
    connect(Text2, &QLineEdit::textEdited, this, [this] { filebrowsed = false; });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
}

void Form1::startUp()
{
    Services &s = m_program.services();
    s.random.randomize(s.clock.timer());
    browsed = false;
    // A list chosen with "Change Word List" is kept; the default list is read only when none is in memory.
    // A screen saver asks no questions and needs none.
    if (m_program.quiz().numofwords == 0 && !m_program.startsAsScreenSaver())
        m_program.readWordList(s.programFolder + QStringLiteral("/wordlist.txt"), this);
    setWordFontSize(m_program.quiz().fontSize());
    design.MinimumDesignTime = 2.75;
    processingkey = false;
    design.autocycle = false;
    design.timeperdesign = 180;
    design.testingMachineSpeed = true;
    // The speed test draws its design on the main screen, for all to see.
    showScreen();
    Command5_Click();
    if (s.ender.ended())
        return;
    design.testingMachineSpeed = false;
    history.designNumber = Variant::integer(-1);
    history.MaxDesignsSaved = Variant::integer(7);
    if (m_program.startsAsScreenSaver())
        bypassSpelling = true;
    setup();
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
    if (m_program.fullScreen()) {
        // The screen the introduction was on, and only that one. Without a
        // window manager the full-screen request alone does not resize the
        // window: give it the whole screen first.
        if (QScreen *s = m_program.homeScreen()) {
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

Quiz &Form1::quiz() { return m_program.quiz(); }

void Form1::setup()
{
    Services &s = m_program.services();
    s.random.randomize(s.clock.timer());
    design.doingdesign = false;
    Label8->hide();
    Command2->show();
    Command8->show();
    if (!bypassSpelling) {
        if (!askQuestion())
            return;
    } else {
        Command6->show();
        Command6->setFocus();
    }
    showScreen();
    applyLayoutRule();
    if (design.autocycle)
        design.paused = true;
    if (!bypassSpelling)
        Text1->setFocus();
}

bool Form1::askQuestion()
{
    Services &s = m_program.services();
    Text1->setEnabled(true);
    quiz().awaitinganswer = true;
    Timer1.start(s.clock);

    design.starttime = s.clock.now();
    const QuestionResult q = quiz().findQuestion(s.random, s.clock);
    if (q.outcome == QuestionOutcome::NoLetter) {
        s.dialogs.msgBox(this, QStringLiteral("Letters do not occur in enough words in this text file."));
        m_program.end();
        return false;
    }
    Label2->setText(q.question);
    if (q.outcome == QuestionOutcome::NoHint) {
        ShowWordListError();
        return false;
    }
    hintwords = q.hintwords;
    Label6->setText(hintwords[2]);
    setBackColor(Rgb{128, 128, 255});

    // The tick clears the last design away, so the question comes on a clean window.
    while (Timer1.enabled() && !s.ender.ended()) {
        if (s.waitAtMost)
            s.waitAtMost(Timer1.remaining(s.clock));
        else
            s.doEvents();
        if (Timer1.due(s.clock))
            Timer1_Timer();
    }
    if (s.ender.ended())
        return false;

    Label3->hide();
    Label4->hide();
    Text1->setText(QString());
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, Label2, Label6, Label7, Label10, Label11, Label12,
                                                       Label13, Label14, Text1})
        w->show();
    return true;
}

void Form1::Timer1_Timer()
{
    Timer1.stop();
    surface().cls();
}

void Form1::ShowWordListError()
{
    Services &s = m_program.services();
    // The counters and the way back to the introduction screen go too: the
    // only ways on from here are X and Esc, as the text says.
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, Label2, Label3, Label4, Label6, Text1, Text2, Command1,
                                                       Command2, Command3, Label7, Label10, Label11, Label12, Label13,
                                                       Label14, Command8})
        w->hide();
    showScreen();
    setBackColor(Rgb{128, 128, 255});
    Surface &out = surface();
    out.foreColor = Rgb{0, 0, 0};
    out.cls();
    out.currentY = 3000;
    out.setFont("Arial", 20);
    for (const char *line : {"   An error has occurred.", "   The computer was unable to find another",
                             "   word with a particular letter.", "   Make sure that the text file:  wordlist.txt",
                             "   has plenty of words, and that all the letters", "   of the alphabet are well represented.",
                             "", "   Press 'x' to exit the program"})
        out.print(line);
    quiz().wordlisterror = true;
    while (!s.ender.ended())
        s.waitForEvents();
}

void Form1::Text1_Change()
{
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
    switch (result.answer) {
    case Answer::Right:
        if (result.afterSecondHint)
            Label13->setText(QString::number(quiz().numhints));
        if (result.clearInstruction)
            Label1->setText(QString());
        Label12->setText(QString::number(quiz().numcorrect));
        dographics();
        break;
    case Answer::SecondWrong:
        Label3->show();
        Label4->setText(quiz().missingLetterText());
        Label4->show();
        Command3->show();
        Command3->setFocus();
        Command1->hide();
        Text1->setEnabled(false);
        Label14->setText(QString::number(quiz().nummissed));
        break;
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
    moveTwips(Label3, cx - 4300, cy + 3300);
    moveTwips(Label4, cx + 1250, cy + 3300);
    moveTwips(Command3, cx + 1900, cy + 3300);
}

void Form1::resizeEvent(QResizeEvent *event)
{
    FormWindow::resizeEvent(event);
    // The window reaches its full size after it is shown: centre the quiz again.
    applyLayoutRule();
}

void Form1::Command2_Click() { m_program.end(); }

void Form1::Command6_Click()
{
    design.fileloaded = false;
    design.paused = false;
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, Label2, Label6, Label7, Label10, Label11, Label12,
                                                       Label13, Label14, Text1, Command1})
        w->hide();
    bypassSpelling = true;
    processingkey = false;
    dographics();
}

void Form1::Command8_Click() { m_program.returnToIntro(); }

void Form1::dographics() { m_renderer->dographics(); }

void Form1::hideForDesign()
{
    // Mouse events at the pointer's place now (the window appearing or
    // changing under it) are no movement of the mouse.
    m_lastPointer = QCursor::pos(screen());
    setMousePointer(99);
    Label8->setText(QString());
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        w->hide();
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
    m_program.end();
}
