/*
 * Derives a record's file name from its word list's path, and turns a folder of such records into
 * journal lines by parsing each file, merging in memory those that name the same list, and only
 * then writing lines.
 */
#include "quiz/record_file.h"

#include "quiz/journal_record.h"
#include "quiz/own_files.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <map>

namespace {
constexpr int kIdDigits = 12;

// The start of a record's name: the list's base name with only the
// characters that are safe in any file system; the digest that follows
// keeps the names of two lists apart.
QString baseOfName(const QString &listPath)
{
    // Only the last suffix is dropped, and a dot left inside becomes an underscore:
    // "animals.easy.txt" gives "animals_easy".
    QString base = QFileInfo(listPath).completeBaseName();
    for (QChar &c : base) {
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_'))
            c = u'_';
    }
    return base.left(40);
}
} // namespace

QString recordFileName(const QString &folder, const QString &listPath)
{
    // The path is hashed exactly as given, so two spellings of one path, such as relative and
    // absolute, give different names.
    const QString id = QString::fromLatin1(
        QCryptographicHash::hash(listPath.toUtf8(), QCryptographicHash::Sha256).toHex().left(kIdDigits));
    return folder + u'/' + baseOfName(listPath) + u'-' + id + QStringLiteral(".txt");
}

CarriedRecords carriedRecords(const QString &folder, const QDateTime &now)
{
    CarriedRecords carried;
    const QFileInfo info(folder);
    const OwnFolder records = OwnFolder::open(info.absolutePath(), {info.fileName()}, false);
    std::map<QString, AnswerRecord> lists;
    for (const QString &name : records.names(QString(), QStringLiteral(".txt"))) {
        QByteArray text;
        bool cut = false;
        // A cut text is skipped even though its read succeeded, and is not counted in files.
        if (readOwnFile(records, name, AnswerRecord::kMaxFileBytes, text, &cut) != 0 || cut)
            continue;
        auto record = AnswerRecord::fromText(text);
        if (!record || record->listPath.isEmpty())
            continue;
        ++carried.files;
        // Lists are matched by the path stored inside the record, not by file name, so differently
        // named files of one list still merge.
        const auto found = lists.find(record->listPath);
        if (found == lists.end())
            lists.emplace(record->listPath, std::move(*record));
        else
            found->second.merge(*record);
    }
    for (const auto &entry : lists)
        carried.lines += carriedLines(entry.second, now);
    return carried;
}
