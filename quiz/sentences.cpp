/*
 * Holds one sentence per word and looks it up when a question asks for it. Naming a list only
 * notes its path; the first lookup or count reads the file beside it into the mutable hash, which
 * is why const methods can load. File text and given text go through the same parser, while a
 * ready-made hash is filtered directly. Each way of filling starts by clearing both the hash and
 * the waiting path.
 */
#include "quiz/sentences.h"

#include "platform/core/text_file.h"
#include "quiz/quiz.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <unistd.h>
#include <utility>

// Only the last suffix goes: "animals.v2.txt" gives "animals.v2.sentences.txt".
QString Sentences::fileFor(const QString &listPath)
{
    const QFileInfo list(listPath);
    return list.dir().filePath(list.completeBaseName() + QStringLiteral(".sentences.txt"));
}

int Sentences::load(const QString &listPath) const
{
    const RegularFile f = openRegularFile(QFile::encodeName(fileFor(listPath)).toStdString());
    if (f.fd < 0)
        return 0;
    QByteArray text;
    text.resize(qsizetype(std::min<qint64>(f.kind.st_size, kMaxFileBytes)));
    qsizetype got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(f.fd, text.data() + got, size_t(text.size() - got));
        // An error or an early end keeps the bytes that did arrive.
        if (n <= 0)
            break;
        got += n;
    }
    ::close(f.fd);
    // Drops the unfilled tail of the buffer, which must go before the last line end is searched
    // for.
    text.truncate(got);
    // A file cut at the limit keeps only its whole lines.
    if (f.kind.st_size > kMaxFileBytes)
        text.truncate(text.lastIndexOf('\n') + 1);
    return parse(text);
}

void Sentences::readWhenAskedFor(const QString &listPath)
{
    clear();
    m_unreadList = listPath;
}

void Sentences::readIfWaiting() const
{
    // The path is emptied before loading, so a missing or unreadable file is tried once and not at
    // every question.
    if (!m_unreadList.isEmpty())
        load(std::exchange(m_unreadList, QString()));
}

int Sentences::count() const
{
    readIfWaiting();
    return int(m_sentences.size());
}

void Sentences::take(const QHash<QString, QString> &sentences)
{
    clear();
    for (auto it = sentences.constBegin(); it != sentences.constEnd(); ++it) {
        const QString word = it.key().trimmed(), sentence = it.value().trimmed();
        if (!word.isEmpty() && !sentence.isEmpty() && sentence.size() <= kMaxSentenceChars)
            m_sentences.insert(word, sentence);
    }
}

int Sentences::readText(const QByteArray &raw)
{
    clear();
    return parse(raw);
}

int Sentences::parse(const QByteArray &raw) const
{
    // No sentence file holds a control character other than a tab or line
    // ends: anything else is some other file under the name.
    for (const char ch : raw) {
        // Plain char may be signed, and then the bytes of "é" would be negative and count as
        // control characters.
        const unsigned char b = static_cast<unsigned char>(ch);
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != 0x1A) || b == 0x7F)
            return 0;
    }
    std::string bytes = raw.toStdString();
    // Left in place, the byte-order mark would become part of the first word.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    std::u32string decoded;
    if (!decodeUtf8(bytes, decoded))
        decoded = decodeWindows1252(bytes);
    const QString text = QString::fromStdU32String(decoded);
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // The first tab divides the line; later ones stay in the sentence.
        const qsizetype tab = line.indexOf(u'\t');
        if (line.startsWith(u'#') || tab < 0)
            continue;
        const QString word = line.left(tab).trimmed().toString();
        const QString sentence = line.mid(tab + 1).trimmed().toString();
        if (word.isEmpty() || sentence.isEmpty() || sentence.size() > kMaxSentenceChars ||
            m_sentences.contains(word))
            continue;
        m_sentences.insert(word, sentence);
    }
    return int(m_sentences.size());
}

QString Sentences::sentenceFor(const QString &word) const
{
    readIfWaiting();
    // The exact spelling goes first, so "Polish" and "polish" can each have a sentence.
    const auto found = m_sentences.constFind(word);
    if (found != m_sentences.constEnd())
        return *found;
    for (auto it = m_sentences.constBegin(); it != m_sentences.constEnd(); ++it) {
        if (it.key().compare(word, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QString();
}
