/*
 * Brings word lists into the quiz and tells the user when one cannot be used. A list that was
 * chosen, now or at an earlier start, is first read into a separate trial Quiz and handed over
 * only if questions can be made from it. The default list is read straight into the quiz. After a
 * list is taken, the voice is set again to suit it. The flag startingListRead in the quiz, shared
 * by choosing and starting, keeps the starting list from being read over one already in use.
 */
#include "app/word_list_reading.h"

#include "app/interface_language.h"
#include "app/voice_language.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "quiz/quiz.h"

#include <QObject>

namespace {
// Why a file was not read as text; "" when it was.
QString whyNotText(NotText notText)
{
    switch (notText) {
    case NotText::Binary:
        return QObject::tr("it is not a text file");
    case NotText::Utf16:
        return QObject::tr("it is not a text file Quillmere can read (it is UTF-16 text: save it as UTF-8)");
    case NotText::Kvtml:
        return QObject::tr("it is not a KVTML word list Quillmere can read (it is damaged, too big or not a word list)");
    case NotText::No:
        break;
    }
    return QString();
}

// Why a list read into `trial` cannot be used; "" when it can.
QString whyUnusable(const WordListRead &read, const Quiz &trial)
{
    // Checked before the status, so a file that is not text gets the more exact reason.
    if (read.notText != NotText::No)
        return whyNotText(read.notText);
    switch (read.status) {
    case FileStatus::Missing:
        return QObject::tr("it could not be found");
    case FileStatus::Failed:
        return QObject::tr("it could not be read");
    case FileStatus::Ok:
        break;
    }
    // An empty list gets its own reason before the test for questions.
    if (trial.numofwords == 0)
        return QObject::tr("it holds no words");
    if (!trial.canMakeQuestions())
        return QObject::tr("no letter occurs in three of its words, so no question can be made from it");
    return QString();
}

// The voice follows the list in use unless one was chosen in Options.
void voiceFollowsTheList(Services &services, const Quiz &quiz)
{
    // Does nothing without both a speaker and settings. Call it once the quiz holds its new list,
    // since the voice is worked out from that quiz.
    if (services.speaker && services.settings)
        applyVoice(*services.speaker, *services.settings, quiz);
}

// Reads `path` into `quiz` when it is usable; otherwise returns why not.
QString takeIfUsable(Quiz &quiz, const QString &path)
{
    // Reading into a trial leaves the list in use untouched when this one fails.
    Quiz trial;
    const WordListRead read = trial.readWordList(path);
    const QString why = whyUnusable(read, trial);
    if (why.isEmpty())
        quiz.takeWordList(trial);
    return why;
}
} // namespace

void readWordList(Services &services, Quiz &quiz, const QString &path, QWidget *parent)
{
    // No trial here: only read failures are reported, not a list too poor for questions.
    const WordListRead read = quiz.readWordList(path);
    if (read.notText != NotText::No)
        services.dialogs.msgBox(
            parent, QObject::tr("The word list \"%1\" cannot be used: %2.").arg(path, whyNotText(read.notText)));
    else if (read.status == FileStatus::Missing)
        services.dialogs.msgBox(parent, QObject::tr("The word list \"%1\" could not be found.").arg(path));
    else if (read.status == FileStatus::Failed)
        services.dialogs.msgBox(parent, QObject::tr("The word list \"%1\" could not be read.").arg(path));
    voiceFollowsTheList(services, quiz);
    tellRecordMessages(services.dialogs, quiz, parent);
}

void tellRecordMessages(Dialogs &dialogs, Quiz &quiz, QWidget *parent)
{
    for (const QString &message : quiz.review.takeMessages())
        dialogs.msgBox(parent, message);
}

bool chooseWordList(Services &services, Quiz &quiz, const QString &path, QWidget *parent)
{
    const QString why = takeIfUsable(quiz, path);
    if (!why.isEmpty()) {
        // The two-argument arg() fills both places in one pass, so a path such as "a%2.txt" is not
        // itself filled in with the reason.
        services.dialogs.msgBox(
            parent, QObject::tr("The word list \"%1\" cannot be used: %2. The list in use is kept.").arg(path, why));
        return false;
    }
    // Without settings the choice holds for this run only.
    if (services.settings)
        services.settings->setWordList(path);
    // The list chosen is the one in use from now on.
    quiz.startingListRead = true;
    voiceFollowsTheList(services, quiz);
    return true;
}

void readStartingWordList(Services &services, Quiz &quiz, QWidget *parent, const QString &whose)
{
    if (quiz.startingListRead)
        return;
    // Set before the reading and its messages, so a call made meanwhile returns at once and a
    // failed start is not tried again.
    quiz.startingListRead = true;
    const QString chosen = services.settings ? services.settings->wordList() : QString();
    if (!chosen.isEmpty()) {
        const QString why = takeIfUsable(quiz, chosen);
        if (why.isEmpty()) {
            voiceFollowsTheList(services, quiz);
            return;
        }
        // The places shift with a name: %1 is then the child, %2 the path and %3 the reason.
        services.dialogs.msgBox(parent, whose.isEmpty()
                                            ? QObject::tr("The word list \"%1\" chosen before cannot be used now: %2. "
                                                          "Quillmere's own list is used instead.")
                                                  .arg(chosen, why)
                                            : QObject::tr("%1's word list \"%2\" chosen before cannot be used now: %3. "
                                                          "Quillmere's own list is used instead.")
                                                  .arg(whose, chosen, why));
        // Settings exist here, since a chosen path can only have come from them.
        services.settings->setWordList(QString());
    }
    readWordList(services, quiz, defaultWordList(services), parent);
}

QString defaultWordList(const Services &services)
{
    // A list in the language the program speaks ("wordlist.de.txt"), when
    // there is one, beside the program or among the shipped data.
    for (const QString &folder : {services.programFolder, services.helpFolder}) {
        const QString own = inOwnLanguage(folder, QStringLiteral("wordlist"), QStringLiteral("txt"));
        if (!own.isEmpty())
            return own;
    }
    // Returned without checking that the file exists; readWordList() reports it if it is missing.
    return services.programFolder + QStringLiteral("/wordlist.txt");
}
