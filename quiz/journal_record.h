#pragma once
#include "quiz/answer_record.h"
#include "quiz/journal_entry.h"

#include <QByteArray>
#include <vector>

// The record of one list worked out from a child's journal: each line of
// the list in the order given, a "restart" forgetting what came before.

// Adds one line's answer (or carried history) to `record`.
void applyEntry(AnswerRecord &record, const JournalEntry &entry);

// The record of the list at `listPath` from the lines given, in their order.
AnswerRecord recordOfList(const QString &listPath, const std::vector<JournalEntry> &entries);

// The lines that carry a record kept before the journal into it: a
// "carried" line a word, a "carriedday" line a day, a "carriedmistake"
// line for each letters spelled wrong.
QByteArray carriedLines(const AnswerRecord &record, const QDateTime &when);
