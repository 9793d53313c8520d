#pragma once
#include <QSettings>
#include <QString>

// The user's settings, kept by QSettings in the user's configuration folder
// (~/.config/quillmere/quillmere.conf). Every window that keeps a setting
// reads and writes it through one of these; each is a view of the same file.
class Settings
{
public:
    Settings();

    // The word list chosen with "Change Word List"; "" for the default list.
    QString wordList() const;
    void setWordList(const QString &path);

private:
    QSettings m_settings;
};
