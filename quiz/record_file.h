#pragma once
#include "quiz/answer_record.h"

#include <QString>

class QDateTime;

// The record of answers on disc: one small text file per word list in the
// records folder, written to a new file that is then renamed over the old
// one, so a crash or a full disc leaves the last whole record in place.

// <folder>/<the list's base name>-<12 hex digits of its full path>.txt: the
// record follows the list's file, so a list edited (a word added, a line
// moved) keeps its record, and a list moved or renamed begins a new one.
QString recordFileName(const QString &folder, const QString &listPath);

struct RecordLoad
{
    AnswerRecord record; // empty when there was none or it was set aside
    bool found = false;  // a whole record was read
    // Set when the file was damaged or not a record: it has been renamed
    // aside (so nothing is lost) and a new record begins. For the user.
    QString message;
    // False when a damaged file could not even be moved aside: nothing may
    // be written over it, so this session's answers are not recorded.
    bool writable = true;
};

// Reads the record kept in `file`. A file that is not a whole record (cut,
// binary, another program's, a folder or a device under that name) is moved
// aside as "<file>.damaged-<date and time>" and reported once.
RecordLoad loadRecord(const QString &file, const QDateTime &now);

// Records of the list `listPath` kept under another name in `folder`: those
// an earlier version named after the list's path and words, one for each
// version of the list's words. Their answers are merged into `record`
// (AnswerRecord::merge); the files stay as they are. Returns their names.
// Files that are not whole records are passed over.
QStringList takeOverEarlierRecords(const QString &folder, const QString &listPath, AnswerRecord &record);

// Writes the record; false (with the reason) leaves the old file as it was.
bool saveRecord(const QString &file, const AnswerRecord &record, QString *error = nullptr);
