#include "app/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleApplication>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace {
// The program, by the name a child hears. The desktop id stays the
// application's own name: the desktop finds the program's file and icon by it.
class NamedApplication : public QAccessibleApplication
{
public:
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QStringLiteral("Quillmere");
        return QAccessibleApplication::text(t);
    }
};

QAccessibleInterface *programObjects(const QString &className, QObject *object)
{
    if (className == QLatin1String("QApplication") && object == qApp)
        return new NamedApplication;
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    // Qt takes a window of its own kind for a part of one ("filler"), and a
    // screen reader does not read it as it opens.
    if (className == QLatin1String("Form1") || className == QLatin1String("Form2"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("OptionsWindow"))
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    if (className == QLatin1String("AccessibleNotice"))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}
} // namespace

// Qt keeps one of each factory: installing again changes nothing.
void installAccessibility() { QAccessible::installFactory(programObjects); }

AccessibleNotice::AccessibleNotice(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("accessibleNotice"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
}

void AccessibleNotice::announce(const QString &text)
{
    hide();
    setAccessibleName(text);
    const int announced = ++m_announced;
    // Appearing is what a screen reader announces: the notice appears and
    // goes at once, so that it is never left over what the window shows. A
    // later notice replaces one still waiting.
    QTimer::singleShot(0, this, [this, announced] {
        if (announced != m_announced)
            return;
        show();
        hide();
    });
}

QString spelledOut(const QString &word)
{
    QStringList letters;
    for (const char32_t c : word.toStdU32String()) {
        if (c == U'_')
            letters << QCoreApplication::translate("Accessibility", "blank");
        else if (c == U' ')
            letters << QCoreApplication::translate("Accessibility", "space");
        else
            letters << QString::fromStdU32String(std::u32string(1, c));
    }
    return letters.join(QStringLiteral(", "));
}

void makeTableAccessible(QAbstractItemView *table, const QString &caption)
{
    table->setTabKeyNavigation(false);
    table->setAccessibleName(caption);
}

void pressButtonsWithEnter(QWidget *window)
{
    for (QPushButton *button : window->findChildren<QPushButton *>())
        button->setAutoDefault(true);
}

bool screenReaderListening() { return QAccessible::isActive(); }
