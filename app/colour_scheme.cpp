#include "app/colour_scheme.h"

#include "app/controls.h"
#include "platform/form_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>

namespace {
const char *const kDesignedPalette = "quillmereDesignedPalette";
const char *const kDesignedBack = "quillmereDesignedBack";

// The designed colours and their high-contrast ones: the windows' blue
// becomes black, the light texts on it white. Every other colour (the
// controls' light faces with dark text, the green "Go") already stands
// out from black.
QColor highContrastFor(const QColor &c)
{
    if (c == qColour(kWindowBackColour))
        return Qt::black;
    if (c == qColour(kIntroTextColour))
        return Qt::white;
    return c;
}

constexpr QPalette::ColorRole kRoles[] = {QPalette::Window, QPalette::WindowText};
constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
} // namespace

void FocusMarkStyle::drawMark(const QRect &rect, QPainter *painter) const
{
    if (!m_mark.isValid() || rect.width() < 2 * kMarkWidth || rect.height() < 2 * kMarkWidth)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(m_mark, kMarkWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const qreal inset = kMarkWidth / 2.0;
    painter->drawRect(QRectF(rect).adjusted(inset, inset, -inset, -inset));
    painter->restore();
}

void FocusMarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (element == PE_FrameFocusRect) {
        // Check boxes, radio buttons, a table's cell: the mark in place of the faint one.
        drawMark(option->rect, painter);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool focused = option->state & State_HasFocus;
    // The main screen's buttons draw a frame of their own.
    if (focused && (element == PE_PanelLineEdit || element == PE_PanelButtonCommand))
        drawMark(option->rect, painter);
}

int FocusMarkStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    if (metric == PM_DefaultFrameWidth && qobject_cast<const QAbstractItemView *>(widget))
        return std::max(base, kMarkWidth);
    return base;
}

void FocusMarkStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // A table's frame shows that the table has the focus.
    if (element == CE_ShapedFrame && (option->state & State_HasFocus))
        drawMark(option->rect, painter);
}

void FocusMarkStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                        const QWidget *widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox && (option->state & State_HasFocus))
        drawMark(option->rect, painter);
}

QSize FocusMarkStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                       const QWidget *widget) const
{
    QSize hint = QProxyStyle::sizeFromContents(type, option, size, widget);
    auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (type == CT_PushButton && button && !button->text.isEmpty()) {
        const QFontMetrics metrics = button->fontMetrics;
        hint.setWidth(std::max(hint.width(), size.width() + 2 * metrics.averageCharWidth() + 8));
    }
    return hint;
}

QPixmap FocusMarkStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap &pixmap, const QStyleOption *option) const
{
    if (!m_high || mode != QIcon::Disabled)
        return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    // Every drawn pixel a dark grey (over 4.5:1 on a light face), its
    // shape kept in its alpha.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgba(80, 80, 80, qAlpha(line[x]));
    }
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    return result;
}

QColor ColourScheme::focusMark(bool highContrast) { return highContrast ? QColor(230, 80, 0) : kFocusMarkColour; }

ColourScheme::ColourScheme(bool highContrast, QObject *parent) : QObject(parent)
{
    // One style for the program's run: a later scheme (a test's program)
    // takes the one already there.
    m_style = qobject_cast<FocusMarkStyle *>(QApplication::style());
    if (!m_style) {
        m_style = new FocusMarkStyle;
        QApplication::setStyle(m_style);
    }
    m_style->setMarkColour(focusMark(false));
    setHighContrast(highContrast);
}

ColourScheme::~ColourScheme()
{
    if (m_high)
        qApp->removeEventFilter(this);
}

void ColourScheme::setHighContrast(bool on)
{
    if (on == m_high)
        return;
    m_high = on;
    m_style->setMarkColour(focusMark(on));
    m_style->setHighContrast(on);
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QList<QWidget *> all = window->findChildren<QWidget *>();
        all.prepend(window);
        for (QWidget *w : all) {
            if (on)
                apply(w);
            else
                restore(w);
        }
        window->update();
    }
}

void ColourScheme::apply(QWidget *widget)
{
    if (auto *form = qobject_cast<FormWindow *>(widget)) {
        const QColor back = form->palette().color(QPalette::Window);
        if (highContrastFor(back) != back) {
            form->setProperty(kDesignedBack, back);
            const QColor dark = highContrastFor(back);
            form->setBackColor(Rgb{dark.red(), dark.green(), dark.blue()});
        }
        return;
    }
    // A window of Qt's own colours (Progress, a message) is made white on black.
    if (widget->isWindow() && !widget->testAttribute(Qt::WA_SetPalette)) {
        QPalette pal = widget->palette();
        pal.setColor(QPalette::Window, Qt::black);
        pal.setColor(QPalette::WindowText, Qt::white);
        widget->setProperty(kDesignedPalette, QStringLiteral("Qt's"));
        widget->setPalette(pal);
        return;
    }
    // A palette the widget has from its window changes with the window's.
    if (!widget->testAttribute(Qt::WA_SetPalette))
        return;
    QPalette pal = widget->palette();
    const QPalette designed = pal;
    bool changed = false;
    for (QPalette::ColorGroup g : kGroups)
        for (QPalette::ColorRole r : kRoles) {
            const QColor c = pal.color(g, r);
            const QColor high = highContrastFor(c);
            if (high != c) {
                pal.setColor(g, r, high);
                changed = true;
            }
        }
    if (!changed)
        return;
    if (!widget->property(kDesignedPalette).isValid())
        widget->setProperty(kDesignedPalette, designed);
    widget->setPalette(pal);
}

void ColourScheme::restore(QWidget *widget)
{
    if (auto *form = qobject_cast<FormWindow *>(widget)) {
        const QColor back = form->property(kDesignedBack).value<QColor>();
        if (back.isValid() && form->palette().color(QPalette::Window) == Qt::black)
            form->setBackColor(Rgb{back.red(), back.green(), back.blue()});
        form->setProperty(kDesignedBack, QVariant());
        return;
    }
    const QVariant designed = widget->property(kDesignedPalette);
    if (!designed.isValid())
        return;
    widget->setProperty(kDesignedPalette, QVariant());
    // Qt's own colours come back as the window had them: from the application.
    widget->setPalette(designed.typeId() == QMetaType::QString ? QPalette() : designed.value<QPalette>());
}

bool ColourScheme::eventFilter(QObject *watched, QEvent *event)
{
    // A control made or shown later, or given the designed colours again
    // (each question sets the window's blue), takes the high-contrast ones.
    const QEvent::Type t = event->type();
    if ((t == QEvent::Polish || t == QEvent::PaletteChange) && watched->isWidgetType())
        apply(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}
