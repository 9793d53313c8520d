/*
 * Turns a journal entry into one line of text and reads such a line back. Writing appends each
 * field to a single byte buffer; reading splits the line at its tabs, checks the five common
 * fields, then lets the kind decide how many more there must be and what they mean. Small paired
 * helpers write and parse days, times, counts and texts, so a change to one side of a pair needs
 * the same change to the other. A field that fails its check drops the whole line, and no
 * half-filled entry gets out.
 */
#include "quiz/journal_entry.h"

#include "quiz/escaped_text.h"

#include <charconv>
#include <cmath>

namespace {
// Two counts at this limit still add up within a 32-bit int (2,000,000,000 against 2,147,483,647);
// three do not.
constexpr int kMaxCount = 1000000000;
constexpr double kMaxSeconds = 1e6;
// More tries than any question gives, fewer than a line made to use up memory.
constexpr int kMaxTries = 20;

// These names are the first field on disc, and fromLine compares against the same spellings.
// Renaming one makes the lines already written unreadable.
const char *kindName(JournalKind kind)
{
    switch (kind) {
    case JournalKind::Answer: return "answer";
    case JournalKind::Carried: return "carried";
    case JournalKind::CarriedDay: return "carriedday";
    case JournalKind::CarriedMistake: return "carriedmistake";
    case JournalKind::Restart: return "restart";
    }
    return "";
}

const char *resultName(AnswerKind result)
{
    switch (result) {
    case AnswerKind::RightFirst: return "right";
    case AnswerKind::RightAfterHint: return "hint";
    case AnswerKind::Missed: return "missed";
    }
    return "";
}

void appendNumber(QByteArray &out, qint64 n)
{
    // The longest qint64, with its minus sign, takes 20 characters, so to_chars cannot run out of
    // room. It writes no terminating zero, hence the append by length.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, qsizetype(end - digits));
}

// Fixed digits, as the reader wants them.
void appendDigits(QByteArray &out, int n, int width)
{
    // Widths 2, 3 and 4 are handled, and n must be non-negative and fit: 7 at width 3 gives 0, 0,
    // 7, while a number too wide loses its leading digits.
    for (int unit = width == 4 ? 1000 : width == 3 ? 100 : 10; unit >= 1; unit /= 10)
        out.append(char('0' + n / unit % 10));
}

void appendDay(QByteArray &out, QDate d)
{
    // The dash is read back only for a word's last asked day, through dayOrNone. In the other day
    // fields dayOf refuses it, so an entry needs a valid day there to be readable again.
    if (!d.isValid()) {
        out.append('-');
        return;
    }
    appendDigits(out, d.year(), 4);
    out.append('-');
    appendDigits(out, d.month(), 2);
    out.append('-');
    appendDigits(out, d.day(), 2);
}

void appendWhen(QByteArray &out, const QDateTime &when)
{
    // Converted first, so that both the date and the time below are those of UTC; near midnight
    // the date can differ from the entry's local day.
    const QDateTime utc = when.toUTC();
    appendDay(out, utc.date());
    const QTime t = utc.time();
    out.append('T');
    appendDigits(out, t.hour(), 2);
    out.append(':');
    appendDigits(out, t.minute(), 2);
    out.append(':');
    appendDigits(out, t.second(), 2);
    out.append('.');
    appendDigits(out, t.msec(), 3);
    out.append('Z');
}

void appendCounts(QByteArray &out, std::initializer_list<int> counts)
{
    for (int n : counts) {
        out.append('\t');
        appendNumber(out, n);
    }
}

// Fixed-width digits at `at`; -1 when any is not a digit.
int digitsAt(QByteArrayView s, qsizetype at, int width)
{
    // Reads without a bounds check: callers compare the length of the field with its fixed size
    // first.
    int n = 0;
    for (int k = 0; k < width; ++k) {
        const char c = s[at + k];
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::optional<QDate> dayOf(QByteArrayView s)
{
    if (s.size() != 10 || s[4] != '-' || s[7] != '-')
        return std::nullopt;
    const QDate d(digitsAt(s, 0, 4), digitsAt(s, 5, 2), digitsAt(s, 8, 2));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QDate> dayOrNone(QByteArrayView s)
{
    if (s == "-")
        return QDate();
    return dayOf(s);
}

// "2027-01-03T12:59:56.123Z", as written: read by hand, since a year of
// answers is read at every start.
std::optional<QDateTime> whenOf(QByteArrayView s)
{
    // The length and separators are settled before digits are taken at fixed places: hour at 11,
    // minute at 14, second at 17, milliseconds at 20.
    if (s.size() != 24 || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[19] != '.' || s[23] != 'Z')
        return std::nullopt;
    const auto d = dayOf(s.first(10));
    const int h = digitsAt(s, 11, 2), m = digitsAt(s, 14, 2), sec = digitsAt(s, 17, 2), ms = digitsAt(s, 20, 3);
    if (!d || h < 0 || m < 0 || sec < 0 || ms < 0 || !QTime::isValid(h, m, sec, ms))
        return std::nullopt;
    return QDateTime(*d, QTime(h, m, sec, ms), Qt::UTC);
}

std::optional<int> countOf(QByteArrayView s)
{
    int n = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    // from_chars stops at the first character that is not part of the number, so the end must be
    // reached too: "12x" parses as 12 but is refused. A number too large for int comes back as an
    // error.
    if (s.isEmpty() || error != std::errc() || end != s.data() + s.size() || n < 0 || n > kMaxCount)
        return std::nullopt;
    return n;
}

std::optional<QString> textOf(QByteArrayView s)
{
    // The decoder replaces what is not UTF-8; a line holding it was not
    // written by the program.
    const QString text = QString::fromUtf8(s);
    // A genuine U+FFFD in the text has the bytes EF BF BD in the line, and is let through; one
    // that appears only after decoding stands for broken bytes.
    if (text.contains(QChar::ReplacementCharacter) && !s.contains("\xEF\xBF\xBD"))
        return std::nullopt;
    return unescaped(text);
}

std::optional<AnswerKind> resultOf(QByteArrayView s)
{
    if (s == "right")
        return AnswerKind::RightFirst;
    if (s == "hint")
        return AnswerKind::RightAfterHint;
    if (s == "missed")
        return AnswerKind::Missed;
    return std::nullopt;
}

std::optional<double> secondsOf(QByteArrayView s)
{
    bool ok = false;
    const double v = QByteArray::fromRawData(s.data(), s.size()).toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > kMaxSeconds)
        return std::nullopt;
    return v;
}

// Six counts from `at`: right first, after the hint, missed, and the same for whole words.
bool readCounts(const std::vector<QByteArrayView> &f, size_t at, int &rightFirst, int &afterHint, int &missed,
                AnswerCounts &spelled)
{
    // The caller must have checked that f reaches at + 5. All six are parsed before the outputs
    // are set, but the last test can still fail after that, so on false the caller has to drop the
    // entry.
    std::optional<int> c[6];
    for (size_t k = 0; k < 6; ++k) {
        c[k] = countOf(f[at + k]);
        if (!c[k])
            return false;
    }
    rightFirst = *c[0];
    afterHint = *c[1];
    missed = *c[2];
    spelled = {*c[3], *c[4], *c[5]};
    // The part given to whole words is never more than the whole.
    return spelled.rightFirst <= rightFirst && spelled.afterHint <= afterHint && spelled.missed <= missed;
}
} // namespace

QByteArray JournalEntry::toLine() const
{
    QByteArray out;
    out.reserve(160);
    out.append(kindName(kind));
    out.append('\t');
    appendWhen(out, when);
    out.append('\t');
    appendDay(out, day);
    out.append('\t');
    appendEscaped(out, listPath);
    out.append('\t');
    appendEscaped(out, listName);
    // The order of fields in each case is the order of the indexes in fromLine. Texts go through
    // appendEscaped, so a raw tab is always a separator and the one raw line end is the last byte.
    switch (kind) {
    case JournalKind::Answer:
        out.append('\t');
        appendEscaped(out, word);
        out.append(question == QuestionKind::WholeWord ? "\tword\t" : "\tletter\t");
        if (question == QuestionKind::WholeWord) {
            out.append("whole");
        } else {
            appendNumber(out, position);
            out.append(':');
            appendEscaped(out, letter);
        }
        out.append('\t');
        out.append(resultName(result));
        out.append('\t');
        // Clamped to the range secondsOf accepts and kept to one decimal, so 3.14 is read back as
        // 3.1.
        out.append(QByteArray::number(std::clamp(seconds, 0.0, kMaxSeconds), 'f', 1));
        for (const QString &typed : tries) {
            out.append('\t');
            appendEscaped(out, typed);
        }
        break;
    case JournalKind::Carried:
        out.append('\t');
        appendEscaped(out, word);
        appendCounts(out, {carried.box, carried.rightFirst, carried.afterHint, carried.missed,
                           carried.spelled.rightFirst, carried.spelled.afterHint, carried.spelled.missed});
        out.append('\t');
        appendDay(out, carried.lastAsked);
        break;
    case JournalKind::CarriedDay:
        out.append('\t');
        appendDay(out, carriedDay);
        appendCounts(out, {carriedTotals.rightFirst, carriedTotals.afterHint, carriedTotals.missed,
                           carriedTotals.spelled.rightFirst, carriedTotals.spelled.afterHint,
                           carriedTotals.spelled.missed});
        break;
    case JournalKind::CarriedMistake:
        out.append('\t');
        appendEscaped(out, word);
        appendCounts(out, {carriedMistake.count});
        for (const QString &example : carriedMistake.examples) {
            out.append('\t');
            appendEscaped(out, example);
        }
        break;
    case JournalKind::Restart:
        break;
    }
    out.append('\n');
    return out;
}

std::optional<JournalEntry> JournalEntry::fromLine(QByteArrayView line)
{
    // A carriage return within a text is written as an escape, so a raw one here belongs to the
    // line end.
    if (line.endsWith('\r'))
        line.chop(1);
    std::vector<QByteArrayView> f;
    f.reserve(16);
    for (qsizetype start = 0;;) {
        const qsizetype tab = line.indexOf('\t', start);
        // Neighbouring tabs give an empty field rather than none, which keeps the later indexes
        // right and lets an empty try be kept. The views point into the line; the texts taken from
        // them below are copies.
        f.push_back(line.sliced(start, (tab < 0 ? line.size() : tab) - start));
        if (tab < 0)
            break;
        start = tab + 1;
        // Checked while splitting, so a line of endless tabs is given up at its 33rd field instead
        // of filling the vector.
        if (f.size() > size_t(12 + kMaxTries))
            return std::nullopt;
    }
    if (f.size() < 5)
        return std::nullopt;
    JournalEntry e;
    if (f[0] == "answer")
        e.kind = JournalKind::Answer;
    else if (f[0] == "carried")
        e.kind = JournalKind::Carried;
    else if (f[0] == "carriedday")
        e.kind = JournalKind::CarriedDay;
    else if (f[0] == "carriedmistake")
        e.kind = JournalKind::CarriedMistake;
    else if (f[0] == "restart")
        e.kind = JournalKind::Restart;
    else
        return std::nullopt;
    const auto when = whenOf(f[1]);
    const auto day = dayOf(f[2]);
    auto path = textOf(f[3]), name = textOf(f[4]);
    // The list's name may be empty, its path may not.
    if (!when || !day || !path || path->isEmpty() || !name)
        return std::nullopt;
    e.when = *when;
    e.day = *day;
    e.listPath = std::move(*path);
    e.listName = std::move(*name);

    switch (e.kind) {
    case JournalKind::Answer: {
        // Ten fields come before the tries, so eleven means at least one try, which may be empty.
        if (f.size() < 11)
            return std::nullopt;
        auto word = textOf(f[5]);
        const auto result = resultOf(f[8]);
        const auto seconds = secondsOf(f[9]);
        if (!word || word->isEmpty() || !result || !seconds)
            return std::nullopt;
        e.word = std::move(*word);
        e.result = *result;
        e.seconds = *seconds;
        if (f[6] == "word" && f[7] == "whole") {
            e.question = QuestionKind::WholeWord;
        } else if (f[6] == "letter") {
            // The first colon ends the position, so the letter may itself be a colon: "2::" is
            // position 2 and the letter ":". The position is checked against the unescaped word,
            // counted in UTF-16 units.
            const qsizetype colon = f[7].indexOf(':');
            const auto position = colon > 0 ? countOf(f[7].first(colon)) : std::nullopt;
            auto letter = colon > 0 ? textOf(f[7].sliced(colon + 1)) : std::nullopt;
            if (!position || *position < 1 || *position > e.word.size() || !letter || letter->isEmpty())
                return std::nullopt;
            e.question = QuestionKind::MissingLetter;
            e.position = *position;
            e.letter = std::move(*letter);
        } else {
            return std::nullopt;
        }
        for (size_t k = 10; k < f.size(); ++k) {
            auto typed = textOf(f[k]);
            if (!typed)
                return std::nullopt;
            e.tries << std::move(*typed);
        }
        return e;
    }
    case JournalKind::Carried: {
        // Five common fields, the word, the box, six counts and the last asked day make 14;
        // readCounts takes fields 7 to 12.
        if (f.size() != 14)
            return std::nullopt;
        auto word = textOf(f[5]);
        const auto box = countOf(f[6]);
        const auto last = dayOrNone(f[13]);
        if (!word || word->isEmpty() || !box || *box < 1 || *box > AnswerRecord::kBoxes || !last)
            return std::nullopt;
        e.word = std::move(*word);
        e.carried.box = *box;
        e.carried.lastAsked = *last;
        if (!readCounts(f, 7, e.carried.rightFirst, e.carried.afterHint, e.carried.missed, e.carried.spelled))
            return std::nullopt;
        return e;
    }
    case JournalKind::CarriedDay: {
        // Five common fields, the day and six counts make 12, so readCounts from 6 ends exactly at
        // the last one.
        if (f.size() != 12)
            return std::nullopt;
        const auto d = dayOf(f[5]);
        if (!d || !readCounts(f, 6, e.carriedTotals.rightFirst, e.carriedTotals.afterHint, e.carriedTotals.missed,
                              e.carriedTotals.spelled))
            return std::nullopt;
        e.carriedDay = *d;
        return e;
    }
    case JournalKind::CarriedMistake: {
        // Seven fields are letters and a count without examples, nine have two. A third example
        // would make ten and lose the line, so an entry to be written should hold at most two.
        if (f.size() < 7 || f.size() > 9)
            return std::nullopt;
        auto letters = textOf(f[5]);
        const auto n = countOf(f[6]);
        if (!letters || letters->isEmpty() || !n)
            return std::nullopt;
        e.word = std::move(*letters);
        e.carriedMistake.count = *n;
        for (size_t k = 7; k < f.size(); ++k) {
            auto example = textOf(f[k]);
            if (!example)
                return std::nullopt;
            e.carriedMistake.examples << std::move(*example);
        }
        return e;
    }
    case JournalKind::Restart:
        if (f.size() != 5)
            return std::nullopt;
        return e;
    }
    return std::nullopt;
}
