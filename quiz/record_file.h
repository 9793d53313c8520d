#pragma once
#include "quiz/answer_record.h"

#include <QByteArray>
#include <QString>

class QDateTime;

// The records of answers kept before the answer journal: one small text
// file per word list in the records folder, named
// <the list's base name>-<12 hex digits>.txt (the digits were once of the
// list's path and words, later of its path alone). The program reads them
// once, to carry them into the first child's journal, and leaves them as
// they are.

// Today's name of a list's record.
QString recordFileName(const QString &folder, const QString &listPath);

struct CarriedRecords
{
    QByteArray lines; // the journal's carried lines (see journal_record.h)
    int files = 0;    // the records read
};

// Every whole record in `folder` (the files that are not whole records, and
// links, are passed over), those of one list merged into one: the list's
// answers, boxes and days, as the journal's carried lines.
CarriedRecords carriedRecords(const QString &folder, const QDateTime &now);
