#include "app/form2.h"

#include "app/controls.h"
#include "app/program.h"
#include "platform/rtf_reader.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {
const QColor kBack(128, 128, 255);
const QColor kLabelText(192, 255, 255);
const QString kTnr = QStringLiteral("Times New Roman");

const char *const kDescription =
    "Supply the missing letter in the words shown, and then watch the computer make random designs.  "
    "This program was designed to give students some practice in spelling, and word recognition, as well as "
    "rewarding them with some artistic amusement.  The 'designs' are based on many random trigonometric "
    "parameters, so some may be boring, slow, or minimalist.  But this randomness makes variety possible.  "
    "If you wish, you can just look at pretty designs without the spelling activity.  To learn how to do "
    "this, or for any other information, click on the help button below.";
} // namespace

Form2::Form2(Program &program)
    : FormWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_program(program)
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quillmere"));
    setBackColor(Rgb{128, 128, 255});
    setFont(defaultControlFont());
    surface().setFont("MS Sans Serif", 8.25);

    // Left 75, top 360 twips; the client area holds every control with the
    // same margin below the buttons as beside them. It keeps this size.
    const double tpp = ::twipsPerPixel(this);
    move(int(75 / tpp), int(360 / tpp));
    // A fixed size: nothing in the window grows, and a tiling desktop
    // floats a window that cannot be resized instead of stretching it.
    setFixedSize(int(7890 / tpp), int(5160 / tpp));

    const auto centreTop = Qt::AlignHCenter | Qt::AlignTop;
    Label4 = makeLabel(this, "Label4", QStringLiteral("Quillmere"), {2280, 0, 2535, 615}, controlFont(kTnr, 24),
                       centreTop, kLabelText, kBack);
    Label9 = makeLabel(this, "Label9", QStringLiteral("2.7"), {5040, 120, 735, 375}, controlFont(kTnr, 15.75),
                       centreTop, kLabelText, kBack);
    Command3 = makeButton(this, "Command3", QStringLiteral("Change Word List"), {6120, 120, 1695, 375},
                          defaultControlFont());
    Label1 = makeLabel(this, "Label1",
                       QStringLiteral("Quillmere 2.7: spelling practice rewarded with computer-drawn art."),
                       {360, 600, 7335, 255}, controlFont(kTnr, 12), Qt::AlignLeft | Qt::AlignTop, kLabelText, kBack);
    Label3 = makeLabel(this, "Label3", QString::fromLatin1(kDescription), {360, 1080, 7215, 2295},
                       controlFont(kTnr, 12), Qt::AlignLeft | Qt::AlignTop, kLabelText, kBack);
    Label2 = makeLabel(this, "Label2",
                       QStringLiteral("To stop a design and go to the next word, simply move the mouse.   "),
                       {360, 3480, 6975, 375}, controlFont(kTnr, 12), centreTop, kLabelText, kBack);
    Label8 = makeLabel(this, "Label8",
                       QStringLiteral("Please Note:  to get the best color effects, your screen should be set to MORE "
                                      "than 256 colors.  (24-bit or more is best).  "),
                       {360, 3960, 6975, 495}, defaultControlFont(), centreTop, kLabelText, kBack);

    Command1 = makeButton(this, "Command1", QStringLiteral("Let's get on with it..."), {120, 4560, 3015, 495},
                          controlFont(kTnr, 14.25));
    Command4 = makeButton(this, "Command4", QStringLiteral("Help and  information"), {3600, 4560, 2655, 495},
                          defaultControlFont());
    Command2 = makeButton(this, "Command2", QStringLiteral("Exit"), {6720, 4560, 975, 495}, defaultControlFont());

    // Enter presses the button that has the focus, as buttons do on the
    // desktop; the window opens with it on "Let's get on with it...".
    for (QPushButton *button : {Command1, Command2, Command3, Command4})
        button->setAutoDefault(true);
    Command1->setFocus();

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    installKeyPreview();
}

void Form2::Command1_Click()
{
    hide();
    m_program.startQuiz();
}

void Form2::Command2_Click() { m_program.end(); }

void Form2::Command3_Click() { m_program.changeWordList(this); }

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
        Command4->setText(QStringLiteral("View 'Read-Me information"));
    } else {
        RichTextBox1->show();
        loadHelp();
        Command4->setText(QStringLiteral("Back to intro. screen"));
    }
}

void Form2::loadHelp()
{
    // Read again at every showing, so an edited help file shows at once.
    const Services &s = m_program.services();
    const QString &folder = s.helpFolder.isEmpty() ? s.programFolder : s.helpFolder;
    loadRtfFile(folder + QStringLiteral("/readme.rtf"), RichTextBox1->document());
    RichTextBox1->moveCursor(QTextCursor::Start);
}

bool Form2::keyPreview(QKeyEvent *event)
{
    if (characterCode(event) == 27) {
        m_program.end();
        return true;
    }
    return false;
}

void Form2::closeEvent(QCloseEvent *event)
{
    if (m_program.quiz().introdismissed) {
        m_program.showMainScreen();
        event->accept();
        return;
    }
    event->ignore();
    m_program.end();
}
