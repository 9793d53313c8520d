#pragma once
#include <QColor>
#include <QFont>
#include <QString>

#include <QPushButton>

class QLabel;
class QWidget;

// A push button whose caption wraps onto more lines when it is too long for
// one, as a caption such as "Show Introduction screen" must on a small button.
class CommandButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Place and size of a control, in twips.
struct TwipsRect
{
    double left, top, width, height;
};

// A font by its old name: "MS Sans Serif" has no metric twin and becomes
// the default sans font; Arial and Times New Roman resolve to their metric
// twins through fontconfig. A size of 0 keeps the default size.
QFont controlFont(const QString &family, double pointSize);
QFont defaultControlFont();

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, TwipsRect place, const QFont &font,
                  Qt::Alignment align, QColor textColour, QColor back);
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, TwipsRect place, const QFont &font);

// Sets the text colour and background colour of a control.
void setColours(QWidget *w, QColor text, QColor back);
