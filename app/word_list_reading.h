#pragma once
#include <QString>

struct Services;
class Quiz;
class QWidget;

// Reads a word list into the quiz, telling the user (in a message box over
// `parent`) when it cannot be found or read.
void readWordList(Services &services, Quiz &quiz, const QString &path, QWidget *parent);

// Tells the user what the record of answers has to say (a damaged record set
// aside, a record that could not be saved), each message once.
void tellRecordMessages(Services &services, Quiz &quiz, QWidget *parent);
