/*
 * Gives this computer its id, read from a small file in the data folder or made and saved there. A
 * file of the wrong shape is renamed out of the way and the loop goes round again. When no id can
 * be kept, a fresh unsaved one is returned, so the caller gets an id either way.
 */
#include "quiz/device_id.h"

#include "quiz/own_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

namespace {
constexpr int kDigits = 16;

bool isId(const QByteArray &text)
{
    // The line end is written last, so a file cut short fails here. Capitals fail below, as newId
    // writes small letters.
    if (text.size() != kDigits + 1 || !text.endsWith('\n'))
        return false;
    for (int k = 0; k < kDigits; ++k) {
        const char c = text[k];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

QString newId()
{
    // Sixteen hex digits carry the 64 bits; zero padding keeps small numbers at full length, so 42
    // becomes 000000000000002a.
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), kDigits, 16, QLatin1Char('0'));
}
} // namespace

DeviceId deviceId(const QString &dataFolder)
{
    DeviceId result;
    const OwnFolder folder = OwnFolder::open(dataFolder, {}, true);
    // Three passes cover this run: the first sets a damaged file aside, the second finds none but
    // loses the creation to another copy (EEXIST), the third reads that copy's id.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QByteArray text;
        const int error = readOwnFile(folder, QLatin1String(kDeviceIdFile), 64, text);
        if (error == 0 && isId(text)) {
            result.id = QString::fromLatin1(text.left(kDigits));
            return result;
        }
        if (error == 0) {
            // Damaged (edited, cut): set aside, and a new id made.
            const QByteArray from = QFile::encodeName(QLatin1String(kDeviceIdFile));
            const QByteArray aside = from + ".damaged";
            if (::renameat(folder.fd(), from.constData(), folder.fd(), aside.constData()) != 0)
                break;
            continue;
        }
        if (error != ENOENT) {
            result.message = QCoreApplication::translate(
                                 "AnswerJournal", "\"%1\" cannot be used (%2); this computer's answers go to a new journal "
                                                  "for this time only.")
                                 .arg(QDir::toNativeSeparators(dataFolder + u'/' + QLatin1String(kDeviceIdFile)),
                                      whyFileFailed(error));
            break;
        }
        const QString id = newId();
        const int made = createOwnFile(folder, QLatin1String(kDeviceIdFile), id.toLatin1() + '\n');
        if (made == 0) {
            result.id = id;
            return result;
        }
        if (made != EEXIST)
            break; // a full disc: the journal will say that answers are not kept
    }
    if (result.id.isEmpty())
        result.id = newId();
    return result;
}
