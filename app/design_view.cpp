/*
 * Runs the designs on the main window and keeps two marks over them. A request passes through draw
 * to the drawing loop, which runs the renderer from the event loop; the renderer answers through
 * the host's callbacks, which fill the history, reset the pointer and emit signals. createMarks
 * has to run before anything that pauses, repeats, places marks or shows a notice, because the
 * mark pointers are null until then.
 */
#include "app/design_view.h"

#include "app/controls.h"
#include "app/drawing_loop.h"
#include "app/renderer_host.h"
#include "designs/pace_keys.h"
#include "designs/renderer.h"
#include "platform/form_window.h"
#include "platform/twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <cmath>

namespace {
QCursor makeInvisibleCursor()
{
    QPixmap blank(32, 32);
    // A new pixmap's contents are undefined, so it has to be filled to be invisible.
    blank.fill(Qt::transparent);
    return QCursor(blank, 6, 7);
}
} // namespace

DesignView::DesignView(FormWindow &window, Random &random, const Clock &clock, WakeUps &wakeUps,
                       std::function<double()> workSeconds)
    : m_window(window), m_invisibleCursor(makeInvisibleCursor())
{
    RendererHost host = rendererHostFor(std::move(workSeconds), window);
    host.onEntry = [this] { emit designEntered(); };
    host.onRecord = [this] {
        // Recorded before the signal, so that a slot already finds the design in the history.
        history.record(design);
        emit designRecorded();
    };
    host.onTestFinished = [this] { setMousePointer(0); };
    // The host is moved away here, so its callbacks must be set above; the drawing loop below
    // needs the finished renderer.
    m_renderer = std::make_unique<Renderer>(design, window.surface(), random, clock, std::move(host));
    m_drawing = std::make_unique<DrawingLoop>(*m_renderer, wakeUps);
    connect(m_drawing.get(), &DrawingLoop::finished, this, [this] { emit drawingFinished(); });
}

DesignView::~DesignView()
{
    // The drawing's stack goes before the renderer it runs in.
    m_drawing.reset();
}

void DesignView::createMarks()
{
    using namespace ControlStyle;
    const QFont font = controlFont(QString::fromLatin1(kArial), 14.25);
    m_pausedMark = makeLabel(&m_window, "pausedMark", QCoreApplication::translate("Form1", "Paused"),
                             {0, 120, 1215, 375}, font, kCentre, kLabelText,
                             qColour(kWindowBackColour));
    m_pausedMark->hide();
    m_noticeMark = makeLabel(&m_window, "noticeMark", QString(), {0, 600, 4935, 375}, font,
                             kRight, kLabelText, qColour(kWindowBackColour));
    m_noticeMark->hide();
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(2000);
    connect(&m_noticeTimer, &QTimer::timeout, m_noticeMark, &QWidget::hide);
    // The left edge of 0 given to both marks is provisional; their real place depends on the
    // window's width.
    placeMarks();
}

bool DesignView::isMark(const QWidget *w) const { return w == m_pausedMark || w == m_noticeMark; }

void DesignView::setPaused(bool paused)
{
    // The flag changes before the wake below, so the woken design finds itself no longer paused.
    m_renderer->setPaused(paused);
    m_pausedMark->setVisible(paused);
    if (paused)
        m_pausedMark->raise();
    else
        m_drawing->wake(); // a paused design sleeps until woken
}

void DesignView::placeMarks()
{
    // The window's width in twips. At 640 pixels and 15 twips per pixel it is 9600, which puts the
    // marks at 8265 and 4545, both ending 120 twips short of the right edge. A change of width
    // needs another call.
    const double scaleWidth = m_window.width() * m_window.twipsPerPixel();
    moveTwips(m_pausedMark, std::floor(scaleWidth) - 1215 - 120, 120);
    moveTwips(m_noticeMark, std::floor(scaleWidth) - 4935 - 120, 600);
}

void DesignView::showNotice(const QString &text)
{
    m_noticeMark->setText(text);
    m_noticeMark->show();
    m_noticeMark->raise();
    // Starting a running timer restarts it, so a second notice also gets its full two seconds.
    m_noticeTimer.start();
}

void DesignView::showMarksOverDesign()
{
    m_pausedMark->setVisible(m_renderer->paused());
    // The running timer is the record that a notice is still current.
    m_noticeMark->setVisible(m_noticeTimer.isActive());
}

void DesignView::setMousePointer(int pointer)
{
    if (pointer == 99)
        m_window.setCursor(m_invisibleCursor);
    else
        m_window.unsetCursor();
}

void DesignView::draw(const DesignRequest &request) { m_drawing->startNow(request); }

void DesignView::drawNewDesign() { draw(m_renderer->cyclingAsNow(DesignRequest::random())); }

void DesignView::drawLoadedDesign() { draw(m_renderer->cyclingAsNow(DesignRequest::loaded())); }

void DesignView::stopDrawing() { m_drawing->stop(); }

void DesignView::wake() { m_drawing->wake(); }

void DesignView::GoBackOneDesign(bool designOnlyButtonShowing)
{
    if (history.recallPrevious(design, designOnlyButtonShowing)) {
        draw(m_renderer->cyclingAsNow(DesignRequest::recalled()));
        return;
    }
    // Reached only when the history has nothing to step back to.
    endDesign();
    emit designLeft();
    setMousePointer(0);
}

// A zero in P[3] counts as no design yet.
bool DesignView::canRepeat() const { return design.P[3] != Variant(0.0); }

void DesignView::repeatDesign()
{
    // This may schedule a wake-up, but the draw that follows cancels it and resumes at once.
    setPaused(false);
    draw(m_renderer->again());
}

void DesignView::slower() { slowerPace(m_renderer->context().pacer); }

void DesignView::faster() { fasterPace(m_renderer->context().pacer); }
