#pragma once
#include <QString>

struct Services;
class Quiz;
class QWidget;

// Reads a word list into the quiz, telling the user (in a message box over
// `parent`) when it cannot be found or read.
void readWordList(Services &services, Quiz &quiz, const QString &path, QWidget *parent);
