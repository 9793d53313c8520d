#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class QApplication;

// Every text on screen, for the tests that run the real program in a real
// desktop session and read what a child would read. One line a text:
//   window <tab> control <tab> text
// (a line end inside a text written as "\n"), in the order of the windows
// and of their controls, and last
//   focus <tab> window <tab> control <tab> its text's first line
// for the control that has the keyboard's focus. Only what is visible: the
// windows shown, and in them the controls shown, with their titles and
// captions, the text in a box, a list's chosen entry, a table's headings
// and cells, the help's text.
QString visibleTexts();

// When the environment variable QUILLMERE_VISIBLE_TEXTS names a file, the
// program keeps in it what visibleTexts() gives: written anew (to a new
// file renamed over the old) a tenth of a second after something was shown,
// hidden or drawn, when it has changed. Off (nullptr) otherwise.
class VisibleTextsFile : public QObject
{
public:
    static std::unique_ptr<VisibleTextsFile> fromEnvironment(QApplication &app);
    VisibleTextsFile(QApplication &app, const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void write();

    QString m_path;
    QString m_written;
    QTimer m_soon;
};
