/*
 * Finds, reads and writes the answer record of a word list, one text file per list, named from the
 * list's path. Reading tells a missing file from an unusable one: loadRecord begins a new record
 * for the first and renames the second out of the way. takeOverEarlierRecords then gathers answers
 * stored under other digests of the same list. A caller must not call saveRecord after loadRecord
 * has returned writable as false, since the unusable file still has the name.
 */
#include "quiz/record_file.h"

#include "platform/core/text_file.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
// Reads at most limit + 1 bytes, so an oversized file is seen as such
// without being read whole.
bool readAtMost(int fd, qint64 limit, QByteArray &out)
{
    out.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal that arrives before any byte is read is not a failure, so the read is tried
            // again.
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        out.append(buffer, qsizetype(n));
        if (out.size() > limit)
            return true;
    }
}
} // namespace

namespace {
constexpr int kIdDigits = 12;

// The start of a record's name: the list's base name with only the
// characters that are safe in any file system; the digest that follows
// keeps the names of two lists apart.
QString baseOfName(const QString &listPath)
{
    QString base = QFileInfo(listPath).completeBaseName();
    for (QChar &c : base) {
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_'))
            c = u'_';
    }
    // The cut bounds the length of the file name. Two lists that agree in these 40 characters
    // still differ in their digest.
    return base.left(40);
}

// Missing is kept apart from Bad because only a Bad file has to be moved aside before a new record
// can take its name.
enum class Read { Whole, Missing, Bad };

// Reads a record file that must be a regular file; `why` says what is wrong
// with one that is not a whole record.
Read readRecordFile(const QString &file, AnswerRecord &record, QString &why)
{
    const RegularFile opened = openRegularFile(QFile::encodeName(file).toStdString());
    if (opened.fd < 0 && opened.error == ENOENT)
        return Read::Missing;
    if (opened.fd < 0) {
        // No descriptor and no error number means that something has the name but is not a regular
        // file, so strerror would have nothing useful to say.
        why = opened.error == 0 ? QCoreApplication::translate("AnswerRecord", "it is not a file") : QString::fromLocal8Bit(std::strerror(opened.error));
        return Read::Bad;
    }
    QByteArray text;
    const bool read = readAtMost(opened.fd, AnswerRecord::kMaxFileBytes, text);
    ::close(opened.fd);
    if (!read) {
        why = QCoreApplication::translate("AnswerRecord", "it could not be read");
        return Read::Bad;
    }
    auto whole = AnswerRecord::fromText(text, &why);
    if (!whole)
        return Read::Bad;
    // The caller's record is assigned only here, so it is unchanged after Missing or Bad.
    record = std::move(*whole);
    return Read::Whole;
}
} // namespace

QString recordFileName(const QString &folder, const QString &listPath)
{
    // The digest is taken from the path exactly as given, so every caller must pass the same form
    // of it; Review::openList passes the absolute path.
    const QString id = QString::fromLatin1(
        QCryptographicHash::hash(listPath.toUtf8(), QCryptographicHash::Sha256).toHex().left(kIdDigits));
    return folder + u'/' + baseOfName(listPath) + u'-' + id + QStringLiteral(".txt");
}

QStringList takeOverEarlierRecords(const QString &folder, const QString &listPath, AnswerRecord &record)
{
    // Earlier names differ only in their digest: <base>-<12 hex digits>.txt.
    const QString base = baseOfName(listPath);
    const QString own = QFileInfo(recordFileName(folder, listPath)).fileName();
    QStringList taken;
    const QStringList names = QDir(folder).entryList({base + QStringLiteral("-*.txt")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        // The pattern also matches longer names, such as those of a list "animals-big" when the
        // base is "animals". The length sorts these out: for "animals" it must be 7 + 1 + 12 + 4 =
        // 24.
        if (name == own || name.size() != base.size() + 1 + kIdDigits + 4)
            continue;
        AnswerRecord earlier;
        QString why;
        // Lists of the same name in different folders share base and length, so the path stored
        // inside the record decides whose it is.
        if (readRecordFile(folder + u'/' + name, earlier, why) != Read::Whole || earlier.listPath != listPath)
            continue;
        record.merge(earlier);
        taken << name;
    }
    return taken;
}

RecordLoad loadRecord(const QString &file, const QDateTime &now)
{
    RecordLoad result;
    const std::string name = QFile::encodeName(file).toStdString();
    QString why;
    switch (readRecordFile(file, result.record, why)) {
    case Read::Missing:
        return result; // no record yet: a new one begins
    case Read::Whole:
        result.found = true;
        return result;
    case Read::Bad:
        break;
    }
    // The ending comes after ".txt", so takeOverEarlierRecords does not match a file set aside.
    const QString aside = file + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (::rename(name.c_str(), QFile::encodeName(aside).constData()) == 0) {
        result.message = QCoreApplication::translate("AnswerRecord",
                                                    "The record of answers \"%1\" could not be used (%2). It has been "
                                                    "kept as \"%3\" and a new record has been started.")
                             .arg(QDir::toNativeSeparators(file), why, QFileInfo(aside).fileName());
    } else {
        result.message = QCoreApplication::translate("AnswerRecord",
                                                    "The record of answers \"%1\" could not be used (%2), and it could "
                                                    "not be moved aside; this session's answers will not be recorded.")
                             .arg(QDir::toNativeSeparators(file), why);
        // Review::save checks this flag and leaves the file alone.
        result.writable = false;
    }
    return result;
}

bool saveRecord(const QString &file, const AnswerRecord &record, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return fail(QCoreApplication::translate("AnswerRecord", "the folder %1 could not be made").arg(QFileInfo(file).absolutePath()));
    // The text goes to a temporary file, and commit() puts it in place of the old one. Each return
    // before that leaves the old record untouched.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    const QByteArray text = record.toText();
    if (out.write(text) != text.size()) {
        out.cancelWriting();
        return fail(out.errorString());
    }
    // Buffered data may reach the disc only now, so a full disc can show up here even though
    // write() took every byte.
    if (!out.commit())
        return fail(out.errorString());
    return true;
}
