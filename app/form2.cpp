#include "app/form2.h"

#include "app/child_pictures.h"
#include "app/children.h"
#include "app/controls.h"
#include "app/interface_language.h"
#include "platform/services.h"
#include "quiz/quiz.h"
#include "platform/help/rtf_reader.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {
const QColor kLabelText = qColour(kIntroTextColour);
const char *const kTnr = "Times New Roman";
const char *const kDefault = ""; // the window's default font
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignTop;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;

const char *const kDescription = QT_TRANSLATE_NOOP(
    "Form2",
    "Supply the missing letter in the words shown, and then watch the computer make random designs.  "
    "This program was designed to give students some practice in spelling, and word recognition, as well as "
    "rewarding them with some artistic amusement.  The 'designs' are based on many random trigonometric "
    "parameters, so some may be boring, slow, or minimalist.  But this randomness makes variety possible.  "
    "If you wish, you can just look at pretty designs without the spelling activity.  To learn how to do "
    "this, or for any other information, click on the help button below.");
} // namespace

Form2::Form2(Services &services, Quiz &quiz)
    : FormWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_services(services), m_quiz(quiz)
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quillmere"));
    setBackColor(kWindowBackColour);
    setFont(defaultControlFont());
    surface().setFont("MS Sans Serif", 8.25);

    // Left 75, top 360 twips; the client area holds every control, and a
    // line below the buttons for the list in use, with the same margin below
    // it as beside the buttons. It keeps this size.
    const double tpp = ::twipsPerPixel(this);
    move(int(75 / tpp), int(360 / tpp));
    // A fixed size: nothing in the window grows, and a tiling desktop
    // floats a window that cannot be resized instead of stretching it.
    setFixedSize(int(7890 / tpp), int(5430 / tpp));

    using F = Form2;
    // In the order Tab moves the focus. Place and size in twips: left, top,
    // width, height. The help box (120, 600, 7575, 3855) is made when first shown.
    makeControls<Form2>(
        this,
        {
            {&F::Label4, "Label4", "Quillmere", {2280, 0, 2535, 615}, kTnr, 24, kCentre},
            {&F::Label9, "Label9", "2.7", {5040, 120, 735, 375}, kTnr, 15.75, kCentre},
            {&F::Command3, "Command3", QT_TR_NOOP("Change Word List"), {6120, 120, 1695, 375}, kDefault, 0},
            {&F::Label1, "Label1", QT_TR_NOOP("Quillmere 2.7: spelling practice rewarded with computer-drawn art."),
             {360, 600, 7335, 255}, kTnr, 12, kLeft},
            {&F::Label3, "Label3", kDescription, {360, 1080, 7215, 2295}, kTnr, 12, kLeft},
            {&F::Label2, "Label2", QT_TR_NOOP("To stop a design and go to the next word, simply move the mouse.   "),
             {360, 3480, 6975, 375}, kTnr, 12, kCentre},
            {&F::Label8, "Label8",
             QT_TR_NOOP("Please Note:  to get the best color effects, your screen should be set to MORE than 256 "
                        "colors.  (24-bit or more is best).  "),
             {360, 3960, 6975, 495}, kDefault, 0, kCentre},
            {&F::Command1, "Command1", QT_TR_NOOP("Let's get on with it..."), {120, 4560, 3015, 495}, kTnr, 14.25},
            {&F::Command4, "Command4", QT_TR_NOOP("Help and  information"), {3600, 4560, 2655, 495}, kDefault, 0},
            {&F::Command2, "Command2", QT_TR_NOOP("Exit"), {6720, 4560, 975, 495}, kDefault, 0},
        },
        kLabelText);
    // Enter starts the quiz: "Let's get on with it..." is the default button.
    Command1->setDefault(true);
    // In the top left corner, free beside the title: no other control moves
    // for it. Made last, so the order the Tab key follows is as it was.
    optionsButton = makeButton(this, "optionsButton", tr("Options..."), {120, 120, 1335, 375},
                               defaultControlFont());
    // Below the buttons, in the small print of the note above them, so that
    // no control of the screen moves for it. Filled in once the list is read.
    listLabel = makeLabel(this, "listLabel", QString(), {120, 5115, 7575, 255}, defaultControlFont(), kCentre,
                          kLabelText, qColour(kWindowBackColour));

    // Enter presses the button that has the focus, as buttons do on the
    // desktop; the window opens with it on "Let's get on with it...".
    for (QPushButton *button : {Command1, Command2, Command3, Command4})
        button->setAutoDefault(true);
    Command1->setFocus();

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(optionsButton, &QPushButton::clicked, this, &Form2::optionsRequested);
    installKeyPreview();
}

void Form2::Command1_Click()
{
    hide();
    emit startRequested();
}

void Form2::Command2_Click() { m_services.ender.end(); }

void Form2::Command3_Click() { emit wordListRequested(); }

void Form2::showSpeedDots(int dots)
{
    Surface &s = surface();
    s.currentX = 50;
    s.currentY = 50;
    for (int k = 0; k < dots; ++k)
        s.print(".", false);
}

void Form2::showWordList(const QString &fileName, int words, const QString &childName)
{
    if (fileName.isEmpty())
        listLabel->setText(tr("No word list could be read: choose one with \"Change Word List\"."));
    else if (childName.isEmpty())
        listLabel->setText(words == 1 ? tr("Word list: %1, 1 word").arg(fileName)
                                      : tr("Word list: %1, %2 words").arg(fileName).arg(words));
    else
        listLabel->setText(words == 1 ? tr("%1's word list: %2, 1 word").arg(childName, fileName)
                                      : tr("%1's word list: %2, %3 words").arg(childName, fileName).arg(words));
    listLabel->setToolTip(m_quiz.review.record().listPath);
}

namespace {
// The band of "Who is playing?", in twips: below the list's line, six
// buttons to a row.
constexpr double kBandTop = 5430;
constexpr double kWhoHeight = 330;
constexpr double kChildWidth = 1200;
constexpr double kChildHeight = 690;
constexpr double kChildGap = 75;
constexpr int kChildrenInARow = 6;
constexpr double kWindowHeight = 5430;
} // namespace

namespace {
// The child playing: pressed. (Not in bold as well: a bold face is one
// more font held for as long as the program runs.)
void markPlaying(QPushButton *button, bool playing) { button->setChecked(playing); }
} // namespace

void Form2::showChildren(const std::vector<Child> &order, const QString &playing)
{
    for (QPushButton *b : childButtons)
        delete b;
    childButtons.clear();
    const double tpp = ::twipsPerPixel(this);
    if (order.size() < 2) {
        if (whoLabel)
            whoLabel->hide();
        setFixedSize(width(), int(kWindowHeight / tpp));
        return;
    }
    if (!whoLabel)
        whoLabel = makeLabel(this, "whoLabel", tr("Who is playing?"), {120, kBandTop, 7575, kWhoHeight},
                             controlFont(QString::fromLatin1(kTnr), 12), kLeft, kLabelText,
                             qColour(kWindowBackColour));
    whoLabel->show();
    const QFont font = controlFont(QString::fromLatin1(kTnr), 12);
    const int iconSize = int(0.6 * kChildHeight / tpp);
    QWidget *before = optionsButton;
    for (int k = 0; k < int(order.size()); ++k) {
        const Child &c = order[size_t(k)];
        const double left = 120 + (k % kChildrenInARow) * (kChildWidth + kChildGap);
        const double top = kBandTop + kWhoHeight + (k / kChildrenInARow) * (kChildHeight + kChildGap);
        // A plain button: its picture beside its name.
        auto *b = new QPushButton(c.name, this);
        b->setObjectName(QStringLiteral("child_") + c.id);
        b->setFont(font);
        placeTwips(b, left, top, kChildWidth, kChildHeight);
        b->setIcon(childIcon(c.picture, iconSize, devicePixelRatioF()));
        b->setIconSize(QSize(iconSize, iconSize));
        b->setCheckable(true);
        b->setAutoDefault(true);
        markPlaying(b, c.id == playing);
        b->setToolTip(childPictureCaption(c.picture));
        b->setAccessibleName(c.name);
        b->show();
        setTabOrder(before, b);
        before = b;
        connect(b, &QPushButton::clicked, this, [this, b, id = c.id] {
            // One pressed at a time: the child playing.
            for (QPushButton *other : childButtons)
                markPlaying(other, other == b);
            emit childChosen(id);
        });
        childButtons.push_back(b);
    }
    const int rows = (int(order.size()) + kChildrenInARow - 1) / kChildrenInARow;
    setFixedSize(width(), int((kWindowHeight + kWhoHeight + rows * (kChildHeight + kChildGap) + kChildGap) / tpp));
}

void Form2::makeHelpBox()
{
    // Made when first asked for: a text box brings in the whole font database,
    // which the introduction screen does not need to appear.
    RichTextBox1 = new QTextEdit(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    placeTwips(RichTextBox1, 120, 600, 7575, 3855);
    RichTextBox1->hide();
    installKeyPreview(); // Esc in the help box too
}

void Form2::Command4_Click()
{
    if (!RichTextBox1)
        makeHelpBox();
    if (RichTextBox1->isVisible()) {
        RichTextBox1->hide();
        Command4->setText(tr("View 'Read-Me information"));
    } else {
        RichTextBox1->show();
        loadHelp();
        Command4->setText(tr("Back to intro. screen"));
    }
}

void Form2::loadHelp()
{
    // Read again at every showing, so an edited help file shows at once.
    const Services &s = m_services;
    const QString &folder = s.helpFolder.isEmpty() ? s.programFolder : s.helpFolder;
    // The help in the language the program speaks (readme.de.rtf), else the English one.
    const QString own = inOwnLanguage(folder, QStringLiteral("readme"), QStringLiteral("rtf"));
    loadRtfFile(own.isEmpty() ? folder + QStringLiteral("/readme.rtf") : own, RichTextBox1->document());
    RichTextBox1->moveCursor(QTextCursor::Start);
}

void Form2::showEvent(QShowEvent *event)
{
    FormWindow::showEvent(event);
    Command1->setFocus();
}

bool Form2::keyPreview(QKeyEvent *event)
{
    if (characterCode(event) == 27) {
        m_services.ender.end();
        return true;
    }
    return false;
}

void Form2::closeEvent(QCloseEvent *event)
{
    if (m_quiz.introdismissed) {
        emit closeRequested();
        event->accept();
        return;
    }
    event->ignore();
    m_services.ender.end();
}
