#pragma once
#include "platform/form_window.h"

class Program;
class QLabel;
class QPushButton;
class QTextEdit;

// The introduction screen: names the program, explains it, and offers to
// start, to pick another word list, to show the help document, and to exit.
class Form2 : public FormWindow
{
    Q_OBJECT
public:
    explicit Form2(Program &program);

    QLabel *Label1, *Label2, *Label3, *Label4, *Label8, *Label9;
    QPushButton *Command1, *Command2, *Command3, *Command4;
    QTextEdit *RichTextBox1 = nullptr; // the help box, made the first time it is shown

    // Handlers, callable from tests as from the buttons.
    void Command1_Click(); // "Let's get on with it..."
    void Command2_Click(); // "Exit"
    void Command3_Click(); // "Change Word List"
    void Command4_Click(); // help toggle

protected:
    bool keyPreview(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void loadHelp();
    void makeHelpBox();
    Program &m_program;
};
