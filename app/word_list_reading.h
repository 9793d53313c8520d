#pragma once
#include <QString>

class Dialogs;
struct Services;
class Quiz;
class QWidget;

// Reads a word list into the quiz, telling the user (in a message box over
// `parent`) when it cannot be found or read.
void readWordList(Services &services, Quiz &quiz, const QString &path, QWidget *parent);

// A list the user chose: taken (and remembered for the next start) only when
// it can be read and questions can be made from it; otherwise a message
// names the file and says why, and the list in use stays. True when taken.
bool chooseWordList(Services &services, Quiz &quiz, const QString &path, QWidget *parent);

// The list to start with, read once (later calls do nothing): the one
// chosen last time, or, when none was chosen or it can no longer be used
// (with one message, and the choice forgotten), defaultWordList().
// `whose`, when given, is the child whose list it is, named in the message.
void readStartingWordList(Services &services, Quiz &quiz, QWidget *parent, const QString &whose = QString());

// The list used when none was chosen: the one in the language of the
// program's texts (wordlist.de.txt when they are German) if there is one,
// else wordlist.txt in the program folder.
QString defaultWordList(const Services &services);

// Tells the user what the record of answers has to say (a damaged record set
// aside, a record that could not be saved), each message once.
void tellRecordMessages(Dialogs &dialogs, Quiz &quiz, QWidget *parent);
