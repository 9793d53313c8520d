#pragma once
#include "platform/form_window.h"

#include <vector>

struct Child;
struct Services;
class Quiz;
class QLabel;
class QPushButton;
class QTextEdit;

// The introduction screen: names the program, explains it, and offers to
// start, to pick another word list, to show the help document, and to exit.
// What the main screen does for it, it asks for through its signals.
class Form2 : public FormWindow
{
    Q_OBJECT
public:
    Form2(Services &services, Quiz &quiz);

    QLabel *Label1, *Label2, *Label3, *Label4, *Label8, *Label9;
    QPushButton *Command1, *Command2, *Command3, *Command4;
    QPushButton *optionsButton; // "Options...": speech and the other settings kept between runs
    QLabel *listLabel;          // the word list in use: its name and number of words
    QTextEdit *RichTextBox1 = nullptr; // the help box, made the first time it is shown
    // "Who is playing?" and a button for each child, below the list's line,
    // when there are two children or more.
    QLabel *whoLabel = nullptr;
    std::vector<QPushButton *> childButtons;

    // Prints one full stop for each speed class of the machine-speed test at
    // the top-left corner of the window's surface.
    void showSpeedDots(int dots);

    // The line about the list in use: the file's name and its number of
    // words, and whose list it is (the child's name; "" when there are no
    // children); an empty file name when no list could be read.
    void showWordList(const QString &fileName, int words, const QString &childName = QString());

    // The children, the one playing first and pressed; with fewer than two
    // the screen is as it always was.
    void showChildren(const std::vector<Child> &order, const QString &playing);

signals:
    // "Let's get on with it...", after this window has hidden itself.
    void startRequested();
    // "Change Word List".
    void wordListRequested();
    // The close box once the quiz has begun: the main screen comes back.
    void closeRequested();
    // "Options...".
    void optionsRequested();
    // A child's button of "Who is playing?".
    void childChosen(const QString &id);

protected:
    bool keyPreview(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // "Let's get on with it..." has the focus whenever the window appears.
    void showEvent(QShowEvent *event) override;

private:
    void Command1_Click(); // "Let's get on with it..."
    void Command2_Click(); // "Exit"
    void Command3_Click(); // "Change Word List"
    void Command4_Click(); // help toggle
    void loadHelp();
    void makeHelpBox();
    Services &m_services;
    Quiz &m_quiz;
};
