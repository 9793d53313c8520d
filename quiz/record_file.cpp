#include "quiz/record_file.h"

#include "platform/core/text_file.h"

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

QString recordFileName(const QString &folder, const QString &listPath, const QByteArray &listHash)
{
    const QByteArray key = listPath.toUtf8() + '\n' + listHash;
    const QString id = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(12));
    QString base = QFileInfo(listPath).completeBaseName();
    // Only the characters that are safe in any file system; the digest
    // keeps the names of two lists apart.
    for (QChar &c : base) {
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_'))
            c = u'_';
    }
    return folder + u'/' + base.left(40) + u'-' + id + QStringLiteral(".txt");
}

RecordLoad loadRecord(const QString &file, const QDateTime &now)
{
    RecordLoad result;
    const std::string name = QFile::encodeName(file).toStdString();
    QString why;
    {
        const RegularFile opened = openRegularFile(name);
        if (opened.fd < 0 && opened.error == ENOENT)
            return result; // no record yet: a new one begins
        if (opened.fd < 0) {
            why = opened.error == 0 ? QStringLiteral("it is not a file")
                                    : QString::fromLocal8Bit(std::strerror(opened.error));
        } else {
            QByteArray text;
            const bool read = readAtMost(opened.fd, AnswerRecord::kMaxFileBytes, text);
            ::close(opened.fd);
            if (!read) {
                why = QStringLiteral("it could not be read");
            } else if (auto record = AnswerRecord::fromText(text, &why)) {
                result.record = std::move(*record);
                result.found = true;
                return result;
            }
        }
    }
    const QString aside = file + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (::rename(name.c_str(), QFile::encodeName(aside).constData()) == 0) {
        result.message = QStringLiteral("The record of answers \"%1\" could not be used (%2). It has been kept as \"%3\" "
                                        "and a new record has been started.")
                             .arg(QDir::toNativeSeparators(file), why, QFileInfo(aside).fileName());
    } else {
        result.message = QStringLiteral("The record of answers \"%1\" could not be used (%2), and it could not be "
                                        "moved aside; this session's answers will not be recorded.")
                             .arg(QDir::toNativeSeparators(file), why);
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
        return fail(QStringLiteral("the folder %1 could not be made").arg(QFileInfo(file).absolutePath()));
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    const QByteArray text = record.toText();
    if (out.write(text) != text.size()) {
        out.cancelWriting();
        return fail(out.errorString());
    }
    if (!out.commit())
        return fail(out.errorString());
    return true;
}
