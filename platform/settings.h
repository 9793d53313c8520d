#pragma once
#include <QString>
#include <map>

// The choices the user makes that the program keeps from one run to the
// next, in an INI file in the user's configuration folder. Read once when
// made; each change is written at once (to a new file that then takes the
// old one's name, so a crash never leaves half a file).
//
// A file that cannot be read as settings (damaged, binary, not a regular
// file, absurdly large) gives the defaults; a damaged regular file is
// replaced at the next change, anything else is left alone and the changes
// are kept for this run only.
class Settings
{
public:
    // path: the settings file; "" keeps the settings in memory only.
    explicit Settings(const QString &path = QString());

    // ~/.config/quillmere/quillmere.conf (following XDG_CONFIG_HOME).
    static QString defaultPath();

    // Speak each new question's word when it is shown. Off by default.
    bool readAloud() const { return m_readAloud; }
    void setReadAloud(bool on);

    // The code of the voice's language ("de"); "" for the system's language.
    QString voiceLanguage() const { return m_voiceLanguage; }
    void setVoiceLanguage(const QString &code);

    // The language of the program's own texts ("de"); "" for the system's
    // language. Read at the start: a change shows at the next start.
    QString interfaceLanguage() const { return m_interfaceLanguage; }
    void setInterfaceLanguage(const QString &code);

    // Bring back the words the child misses (the review of missed words). Off by default.
    bool bringBackMissed() const { return m_bringBackMissed; }
    void setBringBackMissed(bool on);

    // Ask the whole word, heard and spelled, instead of a missing letter.
    // Off (a missing letter) by default.
    bool wholeWord() const { return m_wholeWord; }
    void setWholeWord(bool on);

    // The word list chosen with "Change Word List"; "" for the default list.
    QString wordList() const { return m_wordList; }
    void setWordList(const QString &path);

    // A key kept for another part of the program (the children, the
    // parent's lock) as text; "" when absent.
    QString value(const QString &key) const;
    // Sets it ("" removes it); written at once, alone.
    void setValue(const QString &key, const QString &value);
    // Removes every key under `group` ("children/2").
    void removeGroup(const QString &group);

    // Whether changes reach the file.
    bool stored() const { return !m_path.isEmpty(); }
    const QString &path() const { return m_path; }

    // A settings file bigger than this is no settings file of ours.
    static constexpr qint64 kMaxBytes = 64 * 1024;

private:
    void write();
    void writeValue(const QString &key);

    // Every key of the file as text, for value().
    std::map<QString, QString> m_values;

    QString m_path;
    bool m_readAloud = false;
    QString m_voiceLanguage;
    QString m_wordList;
    QString m_interfaceLanguage;
    bool m_bringBackMissed = false;
    bool m_wholeWord = false;
};
