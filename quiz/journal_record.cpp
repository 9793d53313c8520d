/*
 * Replays journal entries into the answer record of one list, and turns a finished record back
 * into journal lines. recordOfList starts from an empty record and hands each entry with the same
 * path to applyEntry, which changes the record in place, so the order of entries decides the
 * outcome. carriedLines goes the other way: its words, days and mistakes come back through
 * applyEntry, which adds them to the counts already there, so lines replayed twice count twice.
 */
#include "quiz/journal_record.h"

#include "quiz/spelling.h"

#include <QFileInfo>
#include <algorithm>

namespace {
// Adds in 64 bits and stops at a billion, so the int cannot overflow: 999,999,990 and 20 more give
// 1,000,000,000.
void addCount(int &to, int more) { to = int(std::min<qint64>(qint64(to) + more, 1000000000)); }

// A word's or a day's counts, and their part given to whole words.
template <typename Counted>
void addCounts(Counted &to, const Counted &more)
{
    addCount(to.rightFirst, more.rightFirst);
    addCount(to.afterHint, more.afterHint);
    addCount(to.missed, more.missed);
    addCount(to.spelled.rightFirst, more.spelled.rightFirst);
    addCount(to.spelled.afterHint, more.spelled.afterHint);
    addCount(to.spelled.missed, more.spelled.missed);
}
} // namespace

void applyEntry(AnswerRecord &record, const JournalEntry &e)
{
    switch (e.kind) {
    case JournalKind::Answer:
        // The letters got wrong in each wrong try of a whole word.
        if (e.question == QuestionKind::WholeWord) {
            for (const QString &typed : e.tries) {
                const SpellingMark mark = markSpelling(typed, e.word);
                if (!mark.right)
                    record.addMistakes(e.word, mistakenLetters(mark));
            }
        }
        record.add(e.word, e.result, e.day, e.question);
        break;
    case JournalKind::Carried: {
        WordRecord &w = record.words[e.word];
        addCounts(w, e.carried);
        // The counts add up whatever the dates, but box and day come from the later side, and on
        // the same day from the carried line. A word last asked on 3 May keeps its box when the
        // line says 1 May.
        if (!w.lastAsked.isValid() || e.carried.lastAsked >= w.lastAsked) {
            w.box = e.carried.box;
            w.lastAsked = e.carried.lastAsked;
            // Resting from the day it was last asked, as if it had got to its box then.
            w.due = w.lastAsked.isValid() ? w.lastAsked.addDays(AnswerRecord::restingDays(w.box)) : QDate();
        }
        w.line.clear();
        break;
    }
    case JournalKind::CarriedDay: {
        addCounts(record.days[e.carriedDay], e.carriedTotals);
        break;
    }
    case JournalKind::CarriedMistake: {
        // Tested before the lookup below, which would insert the letters: a full map still counts
        // letters it knows but takes no new ones.
        if (record.mistakes.size() >= size_t(AnswerRecord::kMaxMistakes) && !record.mistakes.count(e.word))
            break;
        LetterMistakes &m = record.mistakes[e.word];
        addCount(m.count, e.carriedMistake.count);
        for (const QString &example : e.carriedMistake.examples) {
            // An example seen again moves to the end, so none is held twice and the two latest
            // stay: "a, b" given "a" and then "c" ends as "a, c".
            m.examples.removeAll(example);
            m.examples << example;
        }
        while (m.examples.size() > 2)
            m.examples.removeFirst();
        break;
    }
    case JournalKind::Restart: {
        // Copied out first, because the assignment below wipes the whole record, and later entries
        // still belong to this list.
        const QString path = record.listPath;
        const QByteArray hash = record.listHash;
        record = AnswerRecord();
        record.listPath = path;
        record.listHash = hash;
        break;
    }
    }
}

AnswerRecord recordOfList(const QString &listPath, const std::vector<JournalEntry> &entries)
{
    AnswerRecord record;
    record.listPath = listPath;
    for (const JournalEntry &e : entries) {
        if (e.listPath == listPath)
            applyEntry(record, e);
    }
    return record;
}

QByteArray carriedLines(const AnswerRecord &record, const QDateTime &when)
{
    QByteArray out;
    JournalEntry e;
    // The time is stored in UTC, but the day is taken from `when` as given: 00:30 on 2 May at
    // UTC+2 is stored as 22:30 on 1 May with the day 2 May.
    e.when = when.toUTC();
    e.day = when.date();
    e.listPath = record.listPath;
    e.listName = QFileInfo(record.listPath).fileName();
    e.kind = JournalKind::Carried;
    for (const auto &[word, w] : record.words) {
        if (word.isEmpty())
            continue;
        e.word = word;
        e.carried = w;
        out += e.toLine();
    }
    e.kind = JournalKind::CarriedDay;
    for (const auto &[day, totals] : record.days) {
        e.carriedDay = day;
        e.carriedTotals = totals;
        out += e.toLine();
    }
    e.kind = JournalKind::CarriedMistake;
    for (const auto &[letters, m] : record.mistakes) {
        if (letters.isEmpty())
            continue;
        e.word = letters;
        e.carriedMistake = m;
        out += e.toLine();
    }
    return out;
}
