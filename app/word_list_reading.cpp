#include "app/word_list_reading.h"

#include "platform/services.h"
#include "quiz/quiz.h"

void readWordList(Services &services, Quiz &quiz, const QString &path, QWidget *parent)
{
    const WordListRead read = quiz.readWordList(path);
    if (read.status == FileStatus::Missing)
        services.dialogs.msgBox(parent, QStringLiteral("The word list \"%1\" could not be found.").arg(path));
    else if (read.status == FileStatus::Failed)
        services.dialogs.msgBox(parent, QStringLiteral("The word list \"%1\" could not be read.").arg(path));
    tellRecordMessages(services, quiz, parent);
}

void tellRecordMessages(Services &services, Quiz &quiz, QWidget *parent)
{
    for (const QString &message : quiz.review.takeMessages())
        services.dialogs.msgBox(parent, message);
}
