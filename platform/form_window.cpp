#include "platform/form_window.h"

#include "platform/twips.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

FormWindow::FormWindow(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      m_surface(std::make_unique<ImageSurface>(QSize(1, 1), ::twipsPerPixel(this), devicePixelRatioF()))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_repaintTimer, &QTimer::timeout, this, [this] { repaintDrawn(); });
    m_surface->onDirty = [this](const QRect &r) {
        m_dirty.add(r);
        scheduleRepaint();
    };
}

namespace {
// When a repaint is due at once, the strokes that follow within this get in
// it too: a design draws a burst of passes and then sleeps (presentDrawn),
// and one repaint then shows the whole burst.
constexpr double kGatherSeconds = kDisplayFrameSeconds / 4;
} // namespace

void FormWindow::scheduleRepaint()
{
    // A frame after the last repaint, or shortly when that is past. Strokes
    // that come while the repaint is already due cost nothing more.
    if (m_repaintTimer.isActive())
        return;
    const double wait = std::max(kGatherSeconds, m_lastRepaint + kDisplayFrameSeconds - m_clock->now());
    m_repaintTimer.start(int(std::ceil(wait * 1000)));
}

void FormWindow::presentDrawn()
{
    if (!m_repaintTimer.isActive() || m_clock->now() < m_lastRepaint + kDisplayFrameSeconds)
        return;
    m_repaintTimer.stop();
    repaintDrawn();
}

void FormWindow::setDrawingShown(bool shown)
{
    if (shown == m_drawingShown)
        return;
    m_drawingShown = shown;
    if (!shown) {
        m_hiddenBack = m_surface->backColor;
        return;
    }
    // The screen showed this colour all along: it stays, the drawing goes,
    // and nothing of it was seen.
    m_surface->backColor = m_hiddenBack;
    m_surface->clsUnseen();
    setPaletteColour(m_hiddenBack);
}

void FormWindow::repaintDrawn()
{
    // The timer counts real time; the frame is the clock's.
    const double early = m_lastRepaint + kDisplayFrameSeconds - m_clock->now();
    if (early > 0) {
        m_repaintTimer.start(int(std::ceil(early * 1000)));
        return;
    }
    m_lastRepaint = m_clock->now();
    const QRegion region = m_dirty.take() & rect();
    // A hidden window is painted whole when it is shown again; a drawing
    // not shown changes nothing on the screen.
    if (region.isEmpty() || !isVisible() || !m_drawingShown)
        return;
    ++m_drawingRepaints;
    repaint(region);
}

void FormWindow::setBackColor(Rgb colour)
{
    // A new background colour repaints the whole window, as Cls does.
    m_surface->backColor = colour;
    m_surface->cls();
    setPaletteColour(colour);
}

void FormWindow::setPaletteColour(Rgb colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(colour.r, colour.g, colour.b));
    setPalette(pal);
}

void FormWindow::installKeyPreview()
{
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool FormWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched != this) {
        const bool windowHadKeyboard = focusWidget() == this;
        if (keyPreview(static_cast<QKeyEvent *>(event)))
            return true;
        // A key whose command gave the keyboard to the window itself (a design
        // began) has done its work: the control it was typed on, which does
        // not take it, would pass it on to the window to act a second time.
        return !windowHadKeyboard && focusWidget() == this;
    }
    return QWidget::eventFilter(watched, event);
}

void FormWindow::keyPressEvent(QKeyEvent *event)
{
    // A key that a focused child did not take comes on to the window; it has
    // been previewed on its way to the child already.
    const QWidget *focus = focusWidget();
    const bool fromChild = focus && focus != this && isAncestorOf(focus);
    if (fromChild || !keyPreview(event))
        QWidget::keyPressEvent(event);
}

void FormWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hidden window gives back its native window and the backing store
    // behind it (8 MB for a full-screen window at 1920 x 1080); showing it
    // again makes new ones. The widgets and what was drawn are kept. Done
    // once the hiding is over, and only if nothing showed it again meanwhile.
    if (isWindow())
        QTimer::singleShot(0, this, [this] {
            if (!isVisible() && testAttribute(Qt::WA_WState_Created))
                destroy(true, true);
        });
}

void FormWindow::paintEvent(QPaintEvent *event)
{
    followDevicePixelRatio();
    QPainter p(this);
    const double dpr = m_surface->devicePixelRatio();
    // Only the parts that changed are copied from the backing image, whose
    // pixels are the screen's device pixels.
    for (const QRect &r : event->region()) {
        if (!m_drawingShown)
            p.fillRect(r, QColor(m_hiddenBack.r, m_hiddenBack.g, m_hiddenBack.b));
        else if (m_surface->isSolid())
            p.fillRect(r, m_surface->solidColour());
        else
            p.drawImage(QRectF(r), m_surface->image(),
                        QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    }
}

void FormWindow::resizeEvent(QResizeEvent *event)
{
    followDevicePixelRatio();
    m_dirty.resize(event->size());
    m_surface->resize(event->size());
    QWidget::resizeEvent(event);
}

void FormWindow::followDevicePixelRatio()
{
    // The window may have moved to a screen with another scale.
    m_surface->setDevicePixelRatio(devicePixelRatioF());
}

int characterCode(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty() || text.at(0).unicode() < 32)
        return 0;
    return int(text.toUcs4().value(0));
}
