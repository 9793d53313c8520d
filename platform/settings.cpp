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
    const QString interface = file.value(kInterfaceLanguage).toString();
    if (plausibleLanguage(interface))
        m_interfaceLanguage = interface;
    m_bringBackMissed = file.value(kBringBackMissed).toString() == QLatin1String("true");
    for (const QString &key : file.allKeys())
        m_values[key] = file.value(key).toString();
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
    file.sync();
}

QString Settings::value(const QString &key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? QString() : it->second;
}

void Settings::setValue(const QString &key, const QString &value)
{
    if (value.isEmpty())
        m_values.erase(key);
    else
        m_values[key] = value;
    writeValue(key);
}

void Settings::removeGroup(const QString &group)
{
    const QString prefix = group + u'/';
    for (auto it = m_values.begin(); it != m_values.end();)
        it = it->first.startsWith(prefix) ? m_values.erase(it) : std::next(it);
    writeValue(group);
}

void Settings::writeValue(const QString &key)
{
    if (m_path.isEmpty() || !readable(m_path))
        return;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSettings file(m_path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return;
    const auto it = m_values.find(key);
    if (it == m_values.end())
        file.remove(key);
    else
        file.setValue(key, it->second);
    file.sync();
}
