/*
 * Makes a window's labels, buttons and text boxes and sets their fonts, colours and places. The
 * makeControls templates call makeLabel, makeButton and makeTextBox row by row, with a font from
 * controlFont. Each maker creates its widget as a child of the given parent, which then owns it,
 * and places it in twips.
 */
#include "app/controls.h"

#include "platform/twips.h"

#include <QLabel>
#include <QPen>
#include <QStyleOptionButton>
#include <QStylePainter>

void CommandButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style would draw the caption on one line; with the text cleared it draws only the
    // button, and the wrapped caption goes on top.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    // Half the style's margin plus one pixel on each side: a margin of 6 gives 4, so a button 75
    // pixels wide wraps its caption within 67.
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) / 2 + 1;
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // The focus mark is the program's style's, as on every control.
    p.drawText(rect().adjusted(margin, 0, -margin, 0), Qt::AlignCenter | Qt::TextWordWrap, text());
}

QFont defaultControlFont()
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(8.25);
    return f;
}

QFont controlFont(const QString &family, double pointSize)
{
    QFont f = family == QLatin1String("MS Sans Serif") || family.isEmpty() ? defaultControlFont() : QFont(family);
    // A size of 0 or less is skipped, so an empty family with size 0 gives the default font at
    // 8.25 points.
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    return f;
}

void paintGoButton(QPushButton *button)
{
    QPalette green = button->palette();
    green.setColor(QPalette::Button, QColor(192, 255, 192));
    button->setPalette(green);
}

void setColours(QWidget *w, QColor text, QColor back)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Window, back);
    w->setPalette(pal);
    // A label does not fill its background by itself, so without this the Window colour would not
    // show.
    w->setAutoFillBackground(true);
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, TwipsRect place, const QFont &font,
                  Qt::Alignment align, QColor textColour, QColor back)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setAlignment(align);
    label->setWordWrap(true);
    // Left to guess the format, Qt would render a caption that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    setColours(label, textColour, back);
    placeTwips(label, place.left, place.top, place.width, place.height);
    return label;
}

QLineEdit *makeTextBox(QWidget *parent, const char *name, TwipsRect place, const QFont &font)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setFont(font);
    placeTwips(box, place.left, place.top, place.width, place.height);
    return box;
}

void showControls(const ControlGroup &group)
{
    for (QWidget *w : group)
        w->show();
}

void hideControls(const ControlGroup &group)
{
    for (QWidget *w : group)
        w->hide();
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, TwipsRect place, const QFont &font)
{
    auto *button = new CommandButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(font);
    // Enter presses the focused button, as Space does.
    button->setAutoDefault(true);
    placeTwips(button, place.left, place.top, place.width, place.height);
    return button;
}
