#pragma once
#include <QString>
#include <QWidget>

class QAbstractItemView;

// What a screen reader is told about the program's windows and controls,
// beyond what Qt tells it by itself.

// Installs, once, the accessible views of the program's own kinds of
// objects: the application by its name ("Quillmere", not the desktop id
// that names it for the desktop), the main and introduction screens as
// frames and the Options window as a dialog, with their titles; notices
// (AccessibleNotice) as notifications.
void installAccessibility();

// A small notice that screen readers announce as it appears, and that no
// one sees: it draws nothing, takes no click and no focus. For what happens
// on a window without moving the focus there (a right answer, with the
// counters).
class AccessibleNotice : public QWidget
{
    Q_OBJECT
public:
    explicit AccessibleNotice(QWidget *window);

    // Says `text`: the notice takes it as its name and appears anew once the
    // program is back in its event loop (after whatever hides the window's
    // controls meanwhile, as a design's start does).
    void announce(const QString &text);
    // The last text announced.
    QString text() const { return accessibleName(); }

private:
    int m_announced = 0;
};

// A screen reader's words for a word of a question: its letters one by one,
// the blank and a space named ("g, blank, a, l").
QString spelledOut(const QString &word);

// A table a keyboard leaves with one Tab (the arrows move inside it), named
// by its caption.
void makeTableAccessible(QAbstractItemView *table, const QString &caption);

// Every push button of `window` pressed by Enter when it has the focus, as
// Space presses it, in windows that are not dialogs too.
void pressButtonsWithEnter(QWidget *window);

// Whether a screen reader listens now: the accessibility bus says that
// assistive technology is enabled (its IsEnabled or ScreenReaderEnabled),
// which is what turns Qt's bridge to it on.
bool screenReaderListening();
