/*
 * Turns a four-digit number into one settings string and later checks a typed number against it.
 * set() draws a salt, runs pbkdf2() and stores scheme, count, salt and hash joined by "$"; opens()
 * splits that string and repeats the sum with the stored salt and count. The settings value is the
 * only record of the lock, so each call reads it afresh.
 */
#include "app/parent_lock.h"

#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace {
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>": the way it was made
// travels with it, so that a later version may make it stronger.
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray systemSalt()
{
    QByteArray salt(16, '\0');
    // fillRange counts in 32-bit words: 16 bytes are 4 of them.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    return salt;
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of every byte pair; it stays 0 only if all are equal.
    unsigned char diff = 0;
    for (qsizetype k = 0; k < a.size(); ++k)
        diff |= static_cast<unsigned char>(a[k] ^ b[k]);
    return diff == 0;
}
} // namespace

ParentLock::ParentLock(Settings &settings, std::function<QByteArray()> salt)
    : m_settings(settings), m_salt(salt ? std::move(salt) : systemSalt)
{
}

// Any non-empty value counts as on, even one opens() can't read: then no number fits until the key
// is deleted.
bool ParentLock::on() const { return !m_settings.value(QLatin1String(kKey)).isEmpty(); }

bool ParentLock::isNumber(const QString &typed)
{
    if (typed.size() != 4)
        return false;
    // Digits of other scripts are refused, so toLatin1() in set() and opens() loses nothing.
    for (QChar c : typed)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool ParentLock::set(const QString &number)
{
    if (!isNumber(number))
        return false;
    const QByteArray salt = m_salt();
    const QByteArray hash = pbkdf2(number.toLatin1(), salt, kIterations);
    m_settings.setValue(QLatin1String(kKey), QStringList{kScheme, QString::number(kIterations),
                                                         QString::fromLatin1(salt.toHex()),
                                                         QString::fromLatin1(hash.toHex())}
                                                 .join(u'$'));
    return true;
}

void ParentLock::turnOff() { m_settings.setValue(QLatin1String(kKey), QString()); }

bool ParentLock::opens(const QString &typed) const
{
    const QStringList parts = m_settings.value(QLatin1String(kKey)).split(u'$');
    // While the lock is off the empty value splits into one part, not four, and is refused here.
    if (!isNumber(typed) || parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    // The count comes from the key, not kIterations, so numbers set earlier still open after that
    // constant changes.
    const int iterations = parts[1].toInt(&ok);
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromHex(parts[3].toLatin1());
    // A hand-edited key with a cheap count or a short hash opens nothing:
    // the file's user can delete the key instead.
    if (!ok || iterations < 1000 || iterations > 10000000 || salt.size() < 8 || hash.size() != 32)
        return false;
    return sameBytes(pbkdf2(typed.toLatin1(), salt, iterations), hash);
}

QString ParentLock::forgotText() const
{
    const QString file = m_settings.path().isEmpty() ? QStringLiteral("~/.config/quillmere/quillmere.conf")
                                                     : QDir::toNativeSeparators(m_settings.path());
    // Both places are filled by one arg() call, so a "%2" within the path stays as it is.
    return QCoreApplication::translate(
               "ParentLock",
               "Forgot the number? Close Quillmere, open the file %1 in a text editor as the user who plays, "
               "delete the line that begins with \"%2=\" and save the file. At the next start the lock is off.")
        .arg(file, QLatin1String(kKey));
}

QByteArray ParentLock::pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    QByteArray out;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    // Blocks count from 1 and give 32 bytes each: a length of 40 takes two, cut to 40 at the end.
    for (quint32 block = 1; out.size() < length; ++block) {
        QByteArray index(4, '\0');
        // The block number goes in highest byte first: block 1 is 0, 0, 0, 1.
        index[0] = char(block >> 24);
        index[1] = char(block >> 16);
        index[2] = char(block >> 8);
        index[3] = char(block);
        mac.reset();
        mac.addData(salt + index);
        QByteArray u = mac.result();
        QByteArray t = u;
        // Starts at 1 because the round over salt and index was the first; each later round hashes
        // the one before and is XORed into t.
        for (int k = 1; k < iterations; ++k) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype b = 0; b < t.size(); ++b)
                t[b] = char(t[b] ^ u[b]);
        }
        out += t;
    }
    return out.left(length);
}
