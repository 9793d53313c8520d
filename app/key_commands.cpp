// The main screen's key and mouse commands. Every key press passes through
// Form1_KeyPress before it reaches the focused control (nothing is
// swallowed); the tests there run one after another, in this order, and each
// sees what the earlier ones left, including a design or question an earlier
// step started. "In a design" means a design is being drawn or the screen is
// in design-only mode; "no panel" means the save and load panel is closed.

#include "app/form1.h"

#include "designs/preparation.h"
#include "platform/core/clock.h"
#include "platform/services.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kLeftArrow = 37;

bool isKey(int code, char letter) { return code == letter || code == letter - 'A' + 'a'; }
} // namespace

void Form1::Form1_KeyPress(int KeyAscii)
{
    const auto inDesign = [this] { return design.doingdesign || bypassSpelling; };
    const auto noPanel = [this] { return !processingkey; };

    // 1. Esc ends the program in every mode.
    if (KeyAscii == kEsc) {
        end();
        return;
    }
    // 2. Back to the previous design.
    if ((isKey(KeyAscii, 'B') || KeyAscii == kBackspace) && inDesign() && noPanel())
        GoBackOneDesign();
    // 3. On a question Backspace clears the typed answer. A box that cannot
    //    take the focus (answer revealed, error screen) is left as it is.
    if (KeyAscii == kBackspace && !inDesign() && noPanel() && Text1->isEnabled() && Text1->isVisible()) {
        Text1->setText(QString());
        Text1->setFocus();
    }
    // 4. The panel for saving.
    if (isKey(KeyAscii, 'S') && inDesign() && noPanel())
        openSavePanel();
    // 6. The panel for loading. Like S, L pauses the design before the
    //    screen-saver test below, so that neither of them ends screen-saver mode.
    if (isKey(KeyAscii, 'L') && inDesign() && noPanel())
        openLoadPanel();
    // 5. Screen-saver mode: any key ends the program, unless a design is paused
    //    (which S and L above have just done).
    if (!design.paused && screensavermode) {
        end();
        return;
    }
    // 7. Designs follow one another.
    if (isKey(KeyAscii, 'C') && inDesign() && noPanel())
        design.autocycle = true;
    // 8. The current design again from its start (only once there is one, and
    //    not while a question waits).
    if (isKey(KeyAscii, 'R') && noPanel() && design.P[3] != Variant(0.0) && !quiz().awaitinganswer) {
        design.doingdesign = false;
        design.fileloaded = true;
        setPaused(false);
        dographics();
    }
    // 9. While a design is drawn.
    if (design.doingdesign) {
        if (isKey(KeyAscii, 'P') && noPanel())
            setPaused(!design.paused);
        if ((KeyAscii == ' ' || KeyAscii == kEnter) && noPanel())
            spaceOrEnterInDesign();
        if (isKey(KeyAscii, 'K') && noPanel() && design.autocycle)
            design.autocycle = false;
        if (KeyAscii == '-')
            design.delaytime = design.delaytime + Variant::integer(20);
        if (KeyAscii == '+')
            design.delaytime = Variant::integer(0);
        // The delay of a ring design is counted per pair of drawn copies.
        design.delaytimeadjusted = design.delaytime;
        if (design.mirror == Variant(4.0))
            design.delaytimeadjusted = Variant::dbl(ringCopiesDrawn(design) * design.delaytime.toDouble() / 2);
    }
    // 10. On a question "*" switches to design-only mode.
    if (!design.doingdesign && KeyAscii == '*')
        switchToDesignOnly();
    // 11. Screen-saver mode, from auto-cycling designs only.
    if (isKey(KeyAscii, 'Q') && design.autocycle && noPanel()) {
        screensavermode = true;
        design.timeperdesign = 90;
    }
    // 12. The word-list error screen's way out.
    if (isKey(KeyAscii, 'X') && quiz().wordlisterror)
        end();
}

void Form1::spaceOrEnterInDesign()
{
    const double elapsed = m_services.clock.now() - design.starttime;
    // Space and Enter are deliberate: while paused they resume and move on,
    // rather than leave the next design or question waiting paused.
    if (!design.autocycle) {
        // A moment after the design began (a fifth of the mouse's wait), they
        // end it and bring the next question.
        if (elapsed > 0.2 * design.MinimumDesignTime && design.doingdesign) {
            setPaused(false);
            setMousePointer(0);
            design.doingdesign = false;
            setup();
        }
    } else {
        // Over time by the time-limit rule, so the next design follows at once.
        setPaused(false);
        design.starttime = m_services.clock.now() - design.timeperdesign - 1;
    }
}

void Form1::Form1_KeyDown(int KeyCode)
{
    if (KeyCode == kLeftArrow && (design.doingdesign || bypassSpelling) && !processingkey)
        GoBackOneDesign();
}

void Form1::Form1_MouseMove()
{
    if (screensavermode) {
        end();
        return;
    }
    // A design cannot be ended by the mouse before it has run a moment, nor
    // while it is paused.
    const double elapsed = m_services.clock.now() - design.starttime;
    if (!design.paused && elapsed > design.MinimumDesignTime && design.doingdesign) {
        setMousePointer(0);
        design.doingdesign = false;
        design.autocycle = false;
        setup();
    }
}

void Form1::GoBackOneDesign()
{
    if (history.recallPrevious(design, Command6->isVisible())) {
        dographics();
        return;
    }
    design.doingdesign = false;
    setup();
    setMousePointer(0);
}

void Form1::openPanel()
{
    setMousePointer(0);
    processingkey = true;
    setPaused(true);
    Text2->setText(QString());
    Text2->show();
    Text2->setFocus();
}

void Form1::openSavePanel()
{
    Label5->setText(QStringLiteral("Save as:"));
    openPanel();
    showControls({Label5, Command4});
    showControls(navigation);
    showControls({Command7, Command9});
}

void Form1::openLoadPanel()
{
    openPanel();
    Label5->setText(QStringLiteral("Filename"));
    showControls({Command7, Command9, Label5, Command5});
    showControls(navigation);
    bypassSpelling = true;
}

void Form1::switchToDesignOnly()
{
    Command6->show();
    Text1->hide();
    Command1->hide();
    Command6->setFocus();
    quiz().awaitinganswer = false;
    bypassSpelling = true;
    hideControls(questionControls);
    Label8->hide();
    hideControls(counters);
}

bool Form1::keyPreview(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Left)
        Form1_KeyDown(kLeftArrow);
    const int code = characterCode(event);
    if (code != 0)
        Form1_KeyPress(code);
    // Keys always go on to the focused control, except once the program has ended.
    return m_services.ender.ended();
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->globalPosition();
    const bool moved = !m_lastPointer || *m_lastPointer != at;
    m_lastPointer = at;
    if (moved)
        Form1_MouseMove();
    FormWindow::mouseMoveEvent(event);
}
