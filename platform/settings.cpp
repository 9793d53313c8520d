#include "platform/settings.h"

namespace {
const QString kWordList = QStringLiteral("wordList");
} // namespace

Settings::Settings() : m_settings(QSettings::NativeFormat, QSettings::UserScope, "quillmere", "quillmere") {}

QString Settings::wordList() const { return m_settings.value(kWordList).toString(); }

void Settings::setWordList(const QString &path)
{
    if (path.isEmpty())
        m_settings.remove(kWordList);
    else
        m_settings.setValue(kWordList, path);
    m_settings.sync();
}
