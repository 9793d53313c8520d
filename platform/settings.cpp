#include "platform/settings.h"

#include "platform/core/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <unistd.h>

namespace {
const QString kReadAloud = QStringLiteral("speech/readAloud");
const QString kVoiceLanguage = QStringLiteral("speech/voiceLanguage");
const QString kWordList = QStringLiteral("wordList");
const QString kInterfaceLanguage = QStringLiteral("interfaceLanguage");
const QString kBringBackMissed = QStringLiteral("review/bringBackMissed");
const QString kQuestion = QStringLiteral("quiz/question");
const QString kWholeWord = QStringLiteral("wholeWord");
const QString kLastFolder = QStringLiteral("dialogs/lastFolder");

// Whether QSettings may read the file: absent, or a regular file of a
// sensible size. A FIFO would block the read, /dev/zero would never end it.
bool readable(const QString &path)
{
    const RegularFile f = openRegularFile(QFile::encodeName(path).toStdString());
    if (f.fd < 0)
        return f.error == ENOENT;
    ::close(f.fd);
    return f.kind.st_size <= Settings::kMaxBytes;
}

// A language code is a few letters, digits and dashes ("en-gb-x-rp").
bool plausibleLanguage(const QString &code)
{
    if (code.size() > 32)
        return false;
    for (QChar c : code)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_'))
            return false;
    return true;
}
} // namespace

QString Settings::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quillmere/quillmere.conf");
}

Settings::Settings(const QString &path)
{
    if (path.isEmpty() || !readable(path))
        return;
    m_path = path;
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return;
    const QVariant readAloud = file.value(kReadAloud);
    m_readAloud = readAloud.toString() == QLatin1String("true");
    const QString language = file.value(kVoiceLanguage).toString();
    if (plausibleLanguage(language))
        m_voiceLanguage = language;
    m_wordList = file.value(kWordList).toString();
    m_lastFolder = file.value(kLastFolder).toString();
    const QString interface = file.value(kInterfaceLanguage).toString();
    if (plausibleLanguage(interface))
        m_interfaceLanguage = interface;
    m_bringBackMissed = file.value(kBringBackMissed).toString() == QLatin1String("true");
    m_wholeWord = file.value(kQuestion).toString() == kWholeWord;
}

void Settings::setWholeWord(bool on)
{
    m_wholeWord = on;
    write();
}

void Settings::setReadAloud(bool on)
{
    m_readAloud = on;
    write();
}

void Settings::setVoiceLanguage(const QString &code)
{
    m_voiceLanguage = plausibleLanguage(code) ? code : QString();
    write();
}

void Settings::setBringBackMissed(bool on)
{
    m_bringBackMissed = on;
    write();
}

void Settings::setInterfaceLanguage(const QString &code)
{
    m_interfaceLanguage = plausibleLanguage(code) ? code : QString();
    write();
}

void Settings::setWordList(const QString &path)
{
    m_wordList = path;
    write();
}

void Settings::setLastFolder(const QString &folder)
{
    m_lastFolder = folder;
    write();
}

void Settings::write()
{
    if (m_path.isEmpty() || !readable(m_path))
        return;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    {
        QSettings probe(m_path, QSettings::IniFormat);
        if (probe.status() == QSettings::FormatError) {
            // Nothing of it could be read: start the file afresh.
            QFile::remove(m_path);
        }
    }
    QSettings file(m_path, QSettings::IniFormat);
    file.setValue(kReadAloud, m_readAloud);
    file.setValue(kVoiceLanguage, m_voiceLanguage);
    file.setValue(kBringBackMissed, m_bringBackMissed);
    if (m_wholeWord)
        file.setValue(kQuestion, kWholeWord);
    else
        file.remove(kQuestion);
    if (m_interfaceLanguage.isEmpty())
        file.remove(kInterfaceLanguage);
    else
        file.setValue(kInterfaceLanguage, m_interfaceLanguage);
    if (m_wordList.isEmpty())
        file.remove(kWordList);
    else
        file.setValue(kWordList, m_wordList);
    if (m_lastFolder.isEmpty())
        file.remove(kLastFolder);
    else
        file.setValue(kLastFolder, m_lastFolder);
    file.sync();
}
