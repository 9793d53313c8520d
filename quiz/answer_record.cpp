/*
 * Counts the answers given to one word list, moves its words between Leitner boxes, and turns the
 * result into tab-separated text and back. Answers change the counts in memory; toText writes them
 * out and reuses the text made earlier for words that have not changed since. fromText is strict
 * with heading, word and day lines and refuses the whole record over a bad one, then hands the
 * lines beginning with "#+" to readAddition, which passes over what it cannot read. merge brings
 * the session numbers of two records to one scale before it compares and adds.
 */
#include "quiz/answer_record.h"

#include "quiz/escaped_text.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>

namespace {
// A count as the record writes it: a whole number from 0 to a billion.
std::optional<int> count(const QString &text)
{
    // toInt leaves ok false for empty text, for stray characters and for a number too large for
    // int, so these are refused along with negative counts.
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0 || n > 1000000000)
        return std::nullopt;
    return n;
}


// A day in ISO form, such as 2024-03-09. With allowNone, "-" gives a filled optional holding an
// invalid QDate (no day), while unreadable text gives an empty optional: callers must test the
// optional, not the date.
std::optional<QDate> date(const QString &text, bool allowNone)
{
    if (allowNone && text == QLatin1String("-"))
        return QDate();
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    return day;
}
} // namespace

int AnswerRecord::restingDays(int box)
{
    // Indexed by the box itself, so entry 0 is only a filler; the clamp gives a box outside the
    // range the rest of the nearest one.
    static constexpr int kDays[kBoxes + 1] = {0, 0, 1, 3, 7, 14};
    return kDays[std::clamp(box, 1, kBoxes)];
}

void AnswerRecord::add(const QString &word, AnswerKind kind, QDate day, QuestionKind question)
{
    WordRecord &w = words[word];
    // The kept line holds the old counts; without this toText would write them again.
    w.line.clear();
    DayTotals &d = days[day];
    const int spelled = question == QuestionKind::WholeWord ? 1 : 0;
    switch (kind) {
    case AnswerKind::RightFirst:
        ++w.rightFirst;
        ++d.rightFirst;
        w.spelled.rightFirst += spelled;
        d.spelled.rightFirst += spelled;
        // lastRightFirst only moves forward, so several right answers on one day count as one day.
        // The test for exactly 3 sets learnedOn once, and a later miss does not take it back.
        if (!w.lastRightFirst.isValid() || day > w.lastRightFirst) {
            w.lastRightFirst = day;
            if (++w.rightFirstDays == 3)
                w.learnedOn = day;
        }
        // Up one box on a day it is due, at its first answer of the day, and
        // so once a day at most: a word right again after a miss today (the
        // review brings it back a few questions later) is practised, not yet
        // remembered, and a word known this morning has still to show it is
        // remembered tomorrow.
        if (w.isDue(day) && (!w.raisedOn.isValid() || w.raisedOn < day) && w.lastAsked != day) {
            // A new word right on the 1st goes to box 2 and is due on the 2nd; right again then,
            // it goes to box 3 and is due on the 5th. In box 5 the box stays, but the due day
            // still moves on by 14 days.
            w.box = std::min(w.box + 1, kBoxes);
            w.raisedOn = day;
            w.due = day.addDays(restingDays(w.box));
        }
        break;
    case AnswerKind::RightAfterHint:
        // The first answer was wrong: the word is not known yet.
        ++w.afterHint;
        ++d.afterHint;
        w.spelled.afterHint += spelled;
        d.spelled.afterHint += spelled;
        // Due again today, so the word can come back at once, but lastAsked is then today as well,
        // which keeps it from going up before another day.
        w.box = 1;
        w.due = day;
        break;
    case AnswerKind::Missed:
        ++w.missed;
        ++d.missed;
        w.spelled.missed += spelled;
        d.spelled.missed += spelled;
        w.box = 1;
        w.due = day;
        break;
    }
    // Set after the switch, because the right-first case compares the previous lastAsked with the
    // day to see whether this is the word's first answer today.
    w.lastAsked = day;
    w.lastSession = session;
}

int AnswerRecord::learnedBetween(QDate from, QDate to) const
{
    int n = 0;
    for (const auto &entry : words) {
        const QDate on = entry.second.learnedOn;
        if (on.isValid() && on >= from && on <= to)
            ++n;
    }
    return n;
}

void AnswerRecord::addMistakes(const QString &word, const std::vector<QString> &letters)
{
    for (const QString &l : letters) {
        // With the table full, new letters are dropped, while letters already in it go on being
        // counted.
        if (mistakes.size() >= size_t(kMaxMistakes) && !mistakes.count(l))
            continue;
        LetterMistakes &m = mistakes[l];
        m.count = int(std::min<qint64>(qint64(m.count) + 1, 1000000000));
        // Taking the word out first makes it the latest without listing it twice: [a, b] becomes
        // [b, a] after a, and [b, c] after c.
        m.examples.removeAll(word);
        m.examples << word;
        while (m.examples.size() > 2)
            m.examples.removeFirst();
    }
}

namespace {
// A sum of counts as a record can hold them (fromText takes up to a billion).
void addCount(int &to, int more) { to = int(std::min<qint64>(qint64(to) + more, 1000000000)); }
void addCounts(AnswerCounts &to, const AnswerCounts &more)
{
    addCount(to.rightFirst, more.rightFirst);
    addCount(to.afterHint, more.afterHint);
    addCount(to.missed, more.missed);
}
} // namespace

// Changes this record in place and adds without checking for overlap: merging the same record a
// second time would count its answers twice.
void AnswerRecord::merge(const AnswerRecord &other)
{
    // At most one of the shifts is above 0. With session 5 here and 8 there, otherShift is 3: a
    // word last asked here in session 2 moves to 5, still three sessions back, and the record goes
    // on from 8.
    const int shift = std::max(0, session - other.session);
    const int otherShift = std::max(0, other.session - session);
    if (otherShift > 0) {
        for (auto &entry : words) {
            addCount(entry.second.lastSession, otherShift);
            // The line's text includes lastSession, which has just changed.
            entry.second.line.clear();
        }
        session = other.session;
    }
    for (const auto &[word, theirs] : other.words) {
        const auto found = words.find(word);
        // A copy, as the other record stays untouched. Its session number must be shifted before
        // the comparison below, or the two would be on different scales.
        WordRecord later = theirs;
        addCount(later.lastSession, shift);
        later.line.clear();
        if (found == words.end()) {
            words.emplace(word, later);
            continue;
        }
        WordRecord &ours = found->second;
        // The later day decides, then the later session; on a full tie ours stays. An invalid date
        // sorts before every valid one, so a word never asked gives way to one that was.
        if (later.lastAsked > ours.lastAsked ||
            (later.lastAsked == ours.lastAsked && later.lastSession > ours.lastSession)) {
            ours.box = later.box;
            ours.lastAsked = later.lastAsked;
            ours.lastSession = later.lastSession;
        }
        addCount(ours.rightFirst, later.rightFirst);
        addCount(ours.afterHint, later.afterHint);
        addCount(ours.missed, later.missed);
        addCounts(ours.spelled, later.spelled);
        ours.line.clear();
    }
    // A day not yet in this record starts from zero counts, so new and shared days take the same
    // path.
    for (const auto &[day, totals] : other.days) {
        DayTotals &d = days[day];
        addCount(d.rightFirst, totals.rightFirst);
        addCount(d.afterHint, totals.afterHint);
        addCount(d.missed, totals.missed);
        addCounts(d.spelled, totals.spelled);
    }
    for (const auto &[letters, theirs] : other.mistakes) {
        LetterMistakes &m = mistakes[letters];
        addCount(m.count, theirs.count);
        for (const QString &word : theirs.examples) {
            // Ours come first, so theirs count as the later ones: [a, b] with [b, c] becomes [a,
            // b, c], and the trim below leaves [b, c].
            if (!m.examples.contains(word))
                m.examples << word;
        }
        while (m.examples.size() > 2)
            m.examples.removeFirst();
    }
}

namespace {
// Appends to one buffer without a temporary per value: the record of a
// whole list (30000 words) is written after every answer, so this must take
// a few milliseconds at most.
class TextOut
{
public:
    explicit TextOut(qsizetype reserve) { m_out.reserve(reserve); }
    void text(const char *s) { m_out.append(s); }
    void byte(char c) { m_out.append(c); }
    void bytes(const QByteArray &b) { m_out.append(b); }
    void number(int n)
    {
        // Enough for any 32-bit int, which takes at most 11 characters with its sign, so to_chars
        // cannot run out of room and its error code is not looked at.
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        m_out.append(digits, qsizetype(end - digits));
    }
    void date(QDate d)
    {
        if (!d.isValid()) {
            byte('-');
            return;
        }
        // Four digits, as the reader wants them, for a year before 1000 too
        // (a record edited by hand).
        for (int unit : {1000, 100, 10, 1})
            byte(char('0' + d.year() / unit % 10));
        for (int part : {d.month(), d.day()}) {
            byte('-');
            byte(char('0' + part / 10));
            byte(char('0' + part % 10));
        }
    }
    // A word as UTF-8 with its tabs, line ends and backslashes escaped.
    void word(const QString &w) { appendEscaped(m_out, w); }
    // Three counts, each after a tab, and the line's end.
    void counts(const AnswerCounts &c)
    {
        for (int n : {c.rightFirst, c.afterHint, c.missed}) {
            byte('\t');
            number(n);
        }
        byte('\n');
    }
    // Moves the buffer out, so it is the last call made on a TextOut.
    QByteArray take() { return std::move(m_out); }

private:
    QByteArray m_out;
};
} // namespace

QByteArray AnswerRecord::toText() const
{
    // Only a starting size that saves reallocations; the buffer grows when long words or additions
    // need more.
    TextOut out(qsizetype(256 + 48 * words.size() + 32 * days.size()));
    out.text(kMagic);
    out.text("\nlist\t");
    out.word(listPath);
    out.text("\ncontent\t");
    out.text(listHash.constData());
    out.text("\nsession\t");
    out.number(session);
    out.text("\n# word, box (1 to 5), right the first time, right after the hint, missed, last asked, "
             "session last asked\n");
    if (std::any_of(words.begin(), words.end(), [](const auto &w) { return w.second.spelled.answers() > 0; }))
        out.text("# #+spelled: the part of a word's or a day's answers given to whole words heard and spelled\n");
    for (const auto &[word, w] : words) {
        // After one answer only that word's line is made anew, and the others are copied as they
        // are. Any code that changes a written field of a word must therefore clear its line. This
        // const method fills the mutable line, so two threads must not call it on the same record
        // at once.
        if (w.line.isEmpty()) {
            TextOut line(64);
            line.text("word\t");
            line.word(word);
            for (int n : {w.box, w.rightFirst, w.afterHint, w.missed}) {
                line.byte('\t');
                line.number(n);
            }
            line.byte('\t');
            line.date(w.lastAsked);
            line.byte('\t');
            line.number(w.lastSession);
            line.byte('\n');
            // Kept in the same buffer as the word's own line, so clearing that drops both. The
            // word is repeated because the reader finds its record by it.
            if (w.spelled.answers() > 0) {
                line.text("#+spelled\t");
                line.word(word);
                line.counts(w.spelled);
            }
            w.line = line.take();
        }
        out.bytes(w.line);
    }
    out.text("# day, right the first time, right after the hint, missed\n");
    for (const auto &[d, totals] : days) {
        out.text("day\t");
        out.date(d);
        for (int n : {totals.rightFirst, totals.afterHint, totals.missed}) {
            out.byte('\t');
            out.number(n);
        }
        out.byte('\n');
        if (totals.spelled.answers() > 0) {
            out.text("#+spelledday\t");
            out.date(d);
            out.counts(totals.spelled);
        }
    }
    if (!mistakes.empty()) {
        out.text("# letters spelled wrong: the word's letters (+ letters typed too many), how often, the last two "
                 "words\n");
        for (const auto &[letters, m] : mistakes) {
            out.text("#+mistake\t");
            out.word(letters);
            out.byte('\t');
            out.number(m.count);
            // At most two examples are kept, so the line has three to five fields, the range
            // readAddition accepts.
            for (const QString &example : m.examples) {
                out.byte('\t');
                out.word(example);
            }
            out.byte('\n');
        }
    }
    return out.take();
}

// The size is checked before anything is decoded, and the first line before the ending, so that a
// foreign file is reported as such and not as cut short. `why` may be null and is written only on
// refusal.
std::optional<AnswerRecord> AnswerRecord::fromText(const QByteArray &text, QString *why)
{
    const auto refuse = [why](const QString &reason) -> std::optional<AnswerRecord> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (text.size() > kMaxFileBytes)
        return refuse(QCoreApplication::translate("AnswerRecord", "it is far larger than any record"));
    // Decoding fails on any byte that is not UTF-8 (a binary file, another
    // program's file), which a record never holds.
    QString decoded;
    {
        // Stateless makes a character cut off at the end of the data an error, instead of keeping
        // its bytes for a next call.
        auto toUtf16 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder's result is turned into text by this assignment, so hasError can be asked
        // only afterwards.
        decoded = toUtf16(text);
        if (toUtf16.hasError())
            return refuse(QCoreApplication::translate("AnswerRecord", "it is not text"));
    }
    // The pieces are views into `decoded`, which must stay alive and unchanged until the additions
    // have been read.
    const QList<QStringView> lines = QStringView(decoded).split(u'\n');
    if (lines.isEmpty() || lines[0] != QLatin1String(kMagic))
        return refuse(QCoreApplication::translate("AnswerRecord", "it is not a record of answers"));
    // Written records always end with a line end, so a record cut short by a
    // crash or a full disc is told apart from a whole one.
    if (!decoded.endsWith(u'\n'))
        return refuse(QCoreApplication::translate("AnswerRecord", "it was cut short"));

    AnswerRecord record;
    bool haveList = false, haveContent = false, haveSession = false;
    std::vector<QStringView> additions;
    // Skips the first line, already checked, and the last piece, which is the empty text after the
    // final line end: a text of two lines splits into three pieces, and only n = 1 is read.
    for (qsizetype n = 1; n + 1 < lines.size(); ++n) {
        const QStringView line = lines[n];
        // Set aside until the loop is done, since a part can only be matched to a word or day
        // already read. Such a line also begins with "#", so the next test passes over it here.
        if (line.startsWith(u"#+"))
            additions.push_back(line);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QList<QStringView> f = line.split(u'\t');
        const QString bad = QCoreApplication::translate("AnswerRecord", "line %1 is damaged").arg(n + 1);
        if (f[0] == QLatin1String("list") && f.size() == 2) {
            const auto path = unescaped(f[1]);
            if (!path)
                return refuse(bad);
            record.listPath = *path;
            haveList = true;
        } else if (f[0] == QLatin1String("content") && f.size() == 2) {
            record.listHash = f[1].toUtf8(); // written back as it was read
            haveContent = true;
        } else if (f[0] == QLatin1String("session") && f.size() == 2) {
            const auto s = count(f[1].toString());
            if (!s)
                return refuse(bad);
            record.session = *s;
            haveSession = true;
        } else if (f[0] == QLatin1String("word") && f.size() == 8) {
            const auto word = unescaped(f[1]);
            const auto box = count(f[2].toString());
            const auto first = count(f[3].toString()), hint = count(f[4].toString()), missed = count(f[5].toString());
            const auto last = date(f[6].toString(), true);
            const auto lastSession = count(f[7].toString());
            // Each value is tested before it is used, so *box is not read when the field held no
            // number. Box 0 passes count() and has to be refused here.
            if (!word || !box || *box < 1 || *box > kBoxes || !first || !hint || !missed || !last || !lastSession)
                return refuse(bad);
            if (int(record.words.size()) >= kMaxWords)
                return refuse(QCoreApplication::translate("AnswerRecord", "it holds too many words"));
            // A word listed twice keeps its last line. The fields not named here, such as due and
            // learnedOn, keep their defaults because the text does not carry them; with no due day
            // the word counts as due at once.
            record.words[*word] = WordRecord{*box, *first, *hint, *missed, *last, *lastSession};
        } else if (f[0] == QLatin1String("day") && f.size() == 5) {
            const auto day = date(f[1].toString(), false);
            const auto first = count(f[2].toString()), hint = count(f[3].toString()), missed = count(f[4].toString());
            if (!day || !first || !hint || !missed)
                return refuse(bad);
            if (int(record.days.size()) >= kMaxDays)
                return refuse(QCoreApplication::translate("AnswerRecord", "it holds too many days"));
            record.days[*day] = DayTotals{*first, *hint, *missed};
        } else {
            // An unknown first field or a wrong number of fields refuses the whole record, so a
            // new kind of line must begin with "#" for this reader to accept it.
            return refuse(bad);
        }
    }
    if (!haveList || !haveContent || !haveSession)
        return refuse(QCoreApplication::translate("AnswerRecord", "its heading is incomplete"));
    for (const QStringView line : additions)
        record.readAddition(line);
    return record;
}

void AnswerRecord::readAddition(QStringView line)
{
    // A line an earlier version passes over: one that cannot be read is
    // passed over here too, and the record stays whole.
    const QList<QStringView> f = line.split(u'\t');
    // Reads f[at] to f[at + 2] without a bounds check, so the number of fields must be tested
    // first: at = 2 needs five.
    const auto countsAt = [&f](qsizetype at) -> std::optional<AnswerCounts> {
        const auto first = count(f[at].toString()), hint = count(f[at + 1].toString()),
                   missed = count(f[at + 2].toString());
        if (!first || !hint || !missed)
            return std::nullopt;
        return AnswerCounts{*first, *hint, *missed};
    };
    // The part is never more than the whole: a record an earlier version
    // wrote its own counts into has lost these lines, not gained answers.
    const auto part = [](AnswerCounts c, int rightFirst, int afterHint, int missed) {
        // A part of 4, 0, 1 against a whole of 3, 2, 1 becomes 3, 0, 1. Without the limit
        // missingLetter() could return negative counts.
        return AnswerCounts{std::min(c.rightFirst, rightFirst), std::min(c.afterHint, afterHint),
                            std::min(c.missed, missed)};
    };
    // The word's or the day's part, when the line names one the record holds.
    const auto readPart = [&](auto &map, const auto &key) {
        const auto counts = countsAt(2);
        // The key is an optional: a word or day that could not be read is treated like one the
        // record does not hold, and the line has no effect.
        const auto found = key ? map.find(*key) : map.end();
        if (counts && found != map.end()) {
            auto &whole = found->second;
            whole.spelled = part(*counts, whole.rightFirst, whole.afterHint, whole.missed);
        }
    };
    if (f[0] == QLatin1String("#+spelled") && f.size() == 5) {
        readPart(words, unescaped(f[1]));
    } else if (f[0] == QLatin1String("#+spelledday") && f.size() == 5) {
        readPart(days, date(f[1].toString(), false));
    } else if (f[0] == QLatin1String("#+mistake") && f.size() >= 3 && f.size() <= 5 &&
               int(mistakes.size()) < kMaxMistakes) {
        const auto letters = unescaped(f[1]);
        const auto n = count(f[2].toString());
        if (!letters || letters->isEmpty() || !n)
            return;
        LetterMistakes m{*n, {}};
        for (qsizetype k = 3; k < f.size(); ++k) {
            // An example that cannot be read is left out, while the letters and their count are
            // still kept.
            if (const auto example = unescaped(f[k]))
                m.examples << *example;
        }
        mistakes[*letters] = m;
    }
}

QByteArray listDigest(const QByteArray &content)
{
    // SHA-256 as 64 hex digits: plain characters without tabs or line ends, so the digest fits in
    // one field of the record.
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}
