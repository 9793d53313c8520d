#include "platform/form_window.h"

#include "platform/twips.h"

#include <QKeyEvent>
#include <QPainter>

FormWindow::FormWindow(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_surface(std::make_unique<ImageSurface>(QSize(1, 1), ::twipsPerPixel(this)))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_surface->onDirty = [this](const QRect &r) { update(r); };
}

void FormWindow::setBackColor(Rgb colour)
{
    // A new background colour repaints the whole window, as Cls does.
    m_surface->backColor = colour;
    m_surface->cls();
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
    if (event->type() == QEvent::KeyPress && watched != this)
        return keyPreview(static_cast<QKeyEvent *>(event));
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

void FormWindow::paintEvent(QPaintEvent *event)
{
    // Only the part that changed is copied from the backing image.
    QPainter p(this);
    p.drawImage(event->rect(), m_surface->image(), event->rect());
}

void FormWindow::resizeEvent(QResizeEvent *event)
{
    m_surface->resize(event->size());
    QWidget::resizeEvent(event);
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
