// The main screen's key and mouse commands. Every key press passes through
// Form1_KeyPress before it reaches the focused control (nothing is
// swallowed); the tests there run one after another, in this order, and each
// sees what the earlier ones left, including a design or question an earlier
// step started. "In a design" means a design is being drawn or the screen is
// in design-only mode; "no panel" means the save and load panel is closed.

#include "app/form1.h"

#include "app/drawing_loop.h"

#include "platform/core/clock.h"
#include "platform/services.h"

#include <QAbstractButton>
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
    DesignView &design = *m_view;
    const auto inDesign = [this, &design] { return design.doingdesign() || m_state.bypassSpelling(); };
    const auto noPanel = [this] { return !m_state.processingkey(); };

    // 1. Esc ends the program in every mode.
    if (KeyAscii == kEsc) {
        end();
        return;
    }
    // The speed test is nobody's design: no key steers it.
    if (m_state.screen() == Screen::SpeedTest)
        return;
    // 2. Back to the previous design.
    if ((isKey(KeyAscii, 'B') || KeyAscii == kBackspace) && inDesign() && noPanel())
        GoBackOneDesign();
    // 3. On a question Backspace clears the typed answer. A box that cannot
    //    take the focus (answer revealed, error screen) is left as it is.
    QLineEdit *const Text1 = m_question->Text1(); // the answer box
    if (KeyAscii == kBackspace && !inDesign() && noPanel() && Text1->isEnabled() && Text1->isVisible()) {
        Text1->setText(QString());
        Text1->setFocus();
    }
    // 4. The panel for saving.
    if (isKey(KeyAscii, 'S') && inDesign() && noPanel())
        m_panel->openSavePanel();
    // 6. The panel for loading. Like S, L pauses the design before the
    //    screen-saver test below, so that neither of them ends screen-saver mode.
    if (isKey(KeyAscii, 'L') && inDesign() && noPanel())
        m_panel->openLoadPanel();
    // 5. Screen-saver mode: any key ends the program, unless a design is paused
    //    (which S and L above have just done).
    if (!design.paused() && m_state.screensavermode()) {
        end();
        return;
    }
    // 7. Designs follow one another.
    if (isKey(KeyAscii, 'C') && inDesign() && noPanel()) {
        design.setAutocycle(true);
        m_view->showNotice(tr("Designs follow one another"));
    }
    // 8. The current design again from its start (only once there is one, and
    //    not while a question or the word-list error screen shows).
    if (isKey(KeyAscii, 'R') && noPanel() && m_view->canRepeat() && !m_state.awaitinganswer() &&
        !m_state.wordlisterror())
        m_view->repeatDesign();
    // 9. While a design is drawn.
    if (design.doingdesign()) {
        if (isKey(KeyAscii, 'P') && noPanel())
            m_view->setPaused(!design.paused());
        if ((KeyAscii == ' ' || KeyAscii == kEnter) && noPanel())
            spaceOrEnterInDesign();
        if (isKey(KeyAscii, 'K') && noPanel() && design.autocycle())
            design.setAutocycle(false);
        // Slower and faster by a step that shows: a pass a quarter longer or
        // shorter each press. Other keys leave the delay as it is.
        if (KeyAscii == '-')
            m_view->slower();
        if (KeyAscii == '+')
            m_view->faster();
    }
    // 10. On a question "*" switches to design-only mode (once the parent
    //     agrees: the spelling stays off until the program ends).
    if (!design.doingdesign() && KeyAscii == '*')
        parentFirst([this] {
            if (!m_view->doingdesign())
                switchToDesignOnly();
        });
    // 11. Screen-saver mode, from auto-cycling designs only (the next key
    //     then ends the program: the parent agrees first).
    if (isKey(KeyAscii, 'Q') && design.autocycle() && noPanel())
        parentFirst([this] {
            if (!m_view->autocycle() || m_state.processingkey())
                return;
            enterScreen(Screen::ScreenSaver);
            m_view->showNotice(tr("Screen saver"));
        });
    // 12. The word-list error screen's way out.
    if (isKey(KeyAscii, 'X') && m_state.wordlisterror())
        end();
}

void Form1::parentFirst(std::function<void()> then)
{
    if (askParentFirst)
        askParentFirst(std::move(then));
    else
        then();
}

void Form1::spaceOrEnterInDesign()
{
    DesignState &design = m_view->design;
    const double elapsed = m_services.clock.now() - design.starttime;
    // Space and Enter are deliberate: while paused they resume and move on,
    // rather than leave the next design or question waiting paused.
    if (!m_view->autocycle()) {
        // A moment after the design began (a fifth of the mouse's wait), they
        // end it and bring the next question.
        if (elapsed > 0.2 * design.MinimumDesignTime && m_view->doingdesign()) {
            m_view->setPaused(false);
            m_view->setMousePointer(0);
            m_view->endDesign();
            setup();
        }
    } else {
        // Over time by the time-limit rule, so the next design follows at once.
        m_view->setPaused(false);
        design.starttime = m_services.clock.now() - m_view->timeperdesign() - 1;
    }
}

void Form1::Form1_KeyDown(int KeyCode)
{
    if (KeyCode == kLeftArrow && m_state.screen() != Screen::SpeedTest &&
        (m_view->doingdesign() || m_state.bypassSpelling()) && !m_state.processingkey())
        GoBackOneDesign();
}

void Form1::Form1_MouseMove()
{
    if (m_state.screen() == Screen::SpeedTest)
        return;
    DesignState &design = m_view->design;
    if (m_state.screensavermode()) {
        end();
        return;
    }
    // A design cannot be ended by the mouse before it has run a moment, nor
    // while it is paused.
    const double elapsed = m_services.clock.now() - design.starttime;
    if (!m_view->paused() && elapsed > design.MinimumDesignTime && m_view->doingdesign()) {
        m_view->setMousePointer(0);
        m_view->endDesign();
        m_view->setAutocycle(false);
        setup();
    }
}

void Form1::GoBackOneDesign() { m_view->GoBackOneDesign(Command6->isVisible()); }

void Form1::switchToDesignOnly() { enterScreen(Screen::DesignOnly); }

bool Form1::keyPreview(QKeyEvent *event)
{
    // Keys that command designs are theirs alone: the arrows never move the
    // focus from button to button, and Space and Enter during a design never
    // press a button that the design's end has shown meanwhile. Buttons are
    // pressed by the mouse, or by Tab to them and Space or Enter.
    const bool arrow = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right ||
                       event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    const bool onButton = qobject_cast<QAbstractButton *>(focusWidget()) != nullptr;
    const bool spaceOrEnterDuringDesign = m_view->doingdesign() && !m_state.processingkey() &&
                                      (event->key() == Qt::Key_Space || characterCode(event) == kEnter);
    if (event->key() == Qt::Key_Left)
        Form1_KeyDown(kLeftArrow);
    const int code = characterCode(event);
    if (code != 0)
        Form1_KeyPress(code);
    const bool nowOnButton = qobject_cast<QAbstractButton *>(focusWidget()) != nullptr;
    wakeForEvent();
    // Nothing goes on once the program has ended.
    return m_services.ender.ended() || (arrow && (onButton || nowOnButton)) || spaceOrEnterDuringDesign;
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->globalPosition();
    const bool moved = !m_lastPointer || *m_lastPointer != at;
    m_lastPointer = at;
    if (moved) {
        Form1_MouseMove();
        wakeForEvent();
    }
    FormWindow::mouseMoveEvent(event);
}

void Form1::wakeForEvent()
{
    // A design asleep in its delay decides again after each key and mouse
    // move: one stopped, paused or over its time goes no further with the
    // sleep (wake() does nothing when no design is drawn).
    if (!m_services.ender.ended())
        m_view->wake();
}
