#include "quiz/answer_record.h"

#include <QCryptographicHash>
#include <QList>
#include <QStringDecoder>
#include <algorithm>

namespace {
// A word is a value of a list: it may hold any character but a comma or a
// line end, so tabs and backslashes are written as escapes.
QString escaped(const QString &word)
{
    QString out;
    out.reserve(word.size());
    for (QChar c : word) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

std::optional<QString> unescaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case u'\\': out += u'\\'; break;
        case u't': out += u'\t'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// A count as the record writes it: a whole number from 0 to a billion.
std::optional<int> count(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0 || n > 1000000000)
        return std::nullopt;
    return n;
}

QString dateText(QDate day) { return day.isValid() ? day.toString(Qt::ISODate) : QStringLiteral("-"); }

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

void AnswerRecord::add(const QString &word, AnswerKind kind, QDate day)
{
    WordRecord &w = words[word];
    DayTotals &d = days[day];
    switch (kind) {
    case AnswerKind::RightFirst:
        ++w.rightFirst;
        ++d.rightFirst;
        w.box = std::min(w.box + 1, kBoxes);
        break;
    case AnswerKind::RightAfterHint:
        // The first answer was wrong: the word is not known yet.
        ++w.afterHint;
        ++d.afterHint;
        w.box = 1;
        break;
    case AnswerKind::Missed:
        ++w.missed;
        ++d.missed;
        w.box = 1;
        break;
    }
    w.lastAsked = day;
    w.lastSession = session;
}

QByteArray AnswerRecord::toText() const
{
    QString out;
    out += QLatin1String(kMagic) + u'\n';
    out += QStringLiteral("list\t") + escaped(listPath) + u'\n';
    out += QStringLiteral("content\t") + QString::fromLatin1(listHash) + u'\n';
    out += QStringLiteral("session\t") + QString::number(session) + u'\n';
    out += QStringLiteral("# word, box (1 to 5), right the first time, right after the hint, missed, "
                          "last asked, session last asked\n");
    for (const auto &[word, w] : words) {
        out += QStringLiteral("word\t%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
                   .arg(escaped(word))
                   .arg(w.box)
                   .arg(w.rightFirst)
                   .arg(w.afterHint)
                   .arg(w.missed)
                   .arg(dateText(w.lastAsked))
                   .arg(w.lastSession);
    }
    out += QStringLiteral("# day, right the first time, right after the hint, missed\n");
    for (const auto &[day, d] : days)
        out += QStringLiteral("day\t%1\t%2\t%3\t%4\n").arg(dateText(day)).arg(d.rightFirst).arg(d.afterHint).arg(d.missed);
    return out.toUtf8();
}

std::optional<AnswerRecord> AnswerRecord::fromText(const QByteArray &text, QString *why)
{
    const auto refuse = [why](const QString &reason) -> std::optional<AnswerRecord> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (text.size() > kMaxFileBytes)
        return refuse(QStringLiteral("it is far larger than any record"));
    // Decoding fails on any byte that is not UTF-8 (a binary file, another
    // program's file), which a record never holds.
    QString decoded;
    {
        auto toUtf16 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        decoded = toUtf16(text);
        if (toUtf16.hasError())
            return refuse(QStringLiteral("it is not text"));
    }
    const QList<QStringView> lines = QStringView(decoded).split(u'\n');
    if (lines.isEmpty() || lines[0] != QLatin1String(kMagic))
        return refuse(QStringLiteral("it is not a record of answers"));
    // Written records always end with a line end, so a record cut short by a
    // crash or a full disc is told apart from a whole one.
    if (!decoded.endsWith(u'\n'))
        return refuse(QStringLiteral("it was cut short"));

    AnswerRecord record;
    bool haveList = false, haveContent = false, haveSession = false;
    for (qsizetype n = 1; n + 1 < lines.size(); ++n) {
        const QStringView line = lines[n];
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QList<QStringView> f = line.split(u'\t');
        const QString bad = QStringLiteral("line %1 is damaged").arg(n + 1);
        if (f[0] == QLatin1String("list") && f.size() == 2) {
            const auto path = unescaped(f[1].toString());
            if (!path)
                return refuse(bad);
            record.listPath = *path;
            haveList = true;
        } else if (f[0] == QLatin1String("content") && f.size() == 2) {
            record.listHash = f[1].toLatin1();
            haveContent = true;
        } else if (f[0] == QLatin1String("session") && f.size() == 2) {
            const auto s = count(f[1].toString());
            if (!s)
                return refuse(bad);
            record.session = *s;
            haveSession = true;
        } else if (f[0] == QLatin1String("word") && f.size() == 8) {
            const auto word = unescaped(f[1].toString());
            const auto box = count(f[2].toString());
            const auto first = count(f[3].toString()), hint = count(f[4].toString()), missed = count(f[5].toString());
            const auto last = date(f[6].toString(), true);
            const auto lastSession = count(f[7].toString());
            if (!word || !box || *box < 1 || *box > kBoxes || !first || !hint || !missed || !last || !lastSession)
                return refuse(bad);
            if (int(record.words.size()) >= kMaxWords)
                return refuse(QStringLiteral("it holds too many words"));
            record.words[*word] = WordRecord{*box, *first, *hint, *missed, *last, *lastSession};
        } else if (f[0] == QLatin1String("day") && f.size() == 5) {
            const auto day = date(f[1].toString(), false);
            const auto first = count(f[2].toString()), hint = count(f[3].toString()), missed = count(f[4].toString());
            if (!day || !first || !hint || !missed)
                return refuse(bad);
            if (int(record.days.size()) >= kMaxDays)
                return refuse(QStringLiteral("it holds too many days"));
            record.days[*day] = DayTotals{*first, *hint, *missed};
        } else {
            return refuse(bad);
        }
    }
    if (!haveList || !haveContent || !haveSession)
        return refuse(QStringLiteral("its heading is incomplete"));
    return record;
}

QByteArray listDigest(const QByteArray &content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}
