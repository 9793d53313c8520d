#pragma once
#include "platform/core/surface.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <initializer_list>
#include <variant>
#include <vector>

class QWidget;

// The background of both windows and of every label on them.
constexpr Rgb kWindowBackColour{128, 128, 255};
// The text of the introduction screen's labels and of the windows opened from it.
constexpr Rgb kIntroTextColour{192, 255, 255};
inline QColor qColour(Rgb c) { return QColor(c.r, c.g, c.b); }
// The focus mark of the control that has the focus: a deep shade of the
// background blue, clear on it, on grey buttons and on the green "Go".
const QColor kFocusMarkColour(24, 24, 140);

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
QLineEdit *makeTextBox(QWidget *parent, const char *name, TwipsRect place, const QFont &font);

// Sets the text colour and background colour of a control.
void setColours(QWidget *w, QColor text, QColor back);

// The fonts, alignments and colour the tables of controls of the main screen use.
namespace ControlStyle {
inline constexpr char kArial[] = "Arial";
inline constexpr char kTimes[] = "Times New Roman";
inline constexpr char kSansSerif[] = "MS Sans Serif";
inline constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignTop;
inline constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;
inline constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;
inline constexpr bool kHidden = false;
inline const QColor kLabelText{255, 255, 255};
} // namespace ControlStyle

// The light green of the "Go" buttons, set in their palette: a style sheet
// would bring in a whole engine of its own.
void paintGoButton(QPushButton *button);

// One row of a window's table of controls: the member (of the window or of
// a part of it) that holds the control (its type is the kind: label, button
// or text box), its name, its caption, its place in twips, its font (family
// and points; "" the window's default font), its alignment (labels) and
// whether it is shown at creation.
template <class Window>
struct ControlRow
{
    std::variant<QLabel *Window::*, QPushButton *Window::*, QLineEdit *Window::*> control;
    const char *name;
    const char *caption;
    TwipsRect place;
    const char *fontFamily;
    double pointSize;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool shown = true;
};

// Makes the controls of `rows` for `owner` on `window`, in the order of the
// rows (which is the order Tab moves the focus in), and stores each in its
// member of `owner`. Captions are the English source texts, translated under
// `context`. Labels have `labelText` on the window's background colour.
template <class Owner>
void makeControls(Owner *owner, QWidget *window, const char *context, std::initializer_list<ControlRow<Owner>> rows,
                  QColor labelText)
{
    for (const ControlRow<Owner> &row : rows) {
        const QFont font = controlFont(QString::fromLatin1(row.fontFamily), row.pointSize);
        const QString caption = *row.caption ? QCoreApplication::translate(context, row.caption) : QString();
        QWidget *made = nullptr;
        if (auto label = std::get_if<QLabel *Owner::*>(&row.control))
            made = owner->**label = makeLabel(window, row.name, caption, row.place, font, row.align, labelText,
                                              qColour(kWindowBackColour));
        else if (auto button = std::get_if<QPushButton *Owner::*>(&row.control))
            made = owner->**button = makeButton(window, row.name, caption, row.place, font);
        else if (auto box = std::get_if<QLineEdit *Owner::*>(&row.control))
            made = owner->**box = makeTextBox(window, row.name, row.place, font);
        if (!row.shown)
            made->hide();
    }
}

// The same for a window's own controls, their captions translated as its own.
template <class Window>
void makeControls(Window *window, std::initializer_list<ControlRow<Window>> rows, QColor labelText)
{
    makeControls(window, window, Window::staticMetaObject.className(), rows, labelText);
}

// A named group of controls, shown or hidden together in its order. The
// order matters when a group hides the control that has the focus: the focus
// moves on to the next control still shown.
using ControlGroup = std::vector<QWidget *>;
void showControls(const ControlGroup &group);
void hideControls(const ControlGroup &group);
