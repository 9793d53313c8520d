// The save and load panel: a small group of controls at the top left of the
// main screen, opened by the S and L keys over a paused design.

#include "app/form1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void Form1::Command4_Click() {}

void Form1::Command5_Click() {}

void Form1::Command7_Click() {}

void Form1::Command9_Click()
{
    Label5->setText(QStringLiteral("Save As:"));
    for (QWidget *w : std::initializer_list<QWidget *>{Label5, Command5, Command9, Command7, Command4, Text2})
        w->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{Command2, Command8, Command6})
        w->show();
    processingkey = false;
    // The paused design goes on.
    design.paused = false;
}
