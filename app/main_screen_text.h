#pragma once
#include <QCoreApplication>

// The texts of the main screen's parts are translated as the main screen's
// own, under its name "Form1", where they have always been.
struct MainScreenText
{
    Q_DECLARE_TR_FUNCTIONS(Form1)
};
