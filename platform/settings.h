#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A setting: its name in the file. Each is declared once, below, with what it
// holds; a group ("children/3") puts the same setting under a name of its own.
struct BoolSetting
{
    const char *name;
};
struct TextSetting
{
    const char *name;
    // Whether a value read or set may be kept; null: any text.
    bool (*acceptable)(const QString &value) = nullptr;
};

// A language code is a few letters, digits and dashes ("en-gb-x-rp").
bool isLanguageCode(const QString &code);

namespace SettingKeys {
// Speak each new question's word when it is shown. Off by default.
inline constexpr BoolSetting readAloud{"speech/readAloud"};
// The code of the voice's language ("de"); "" for the system's language.
inline constexpr TextSetting voiceLanguage{"speech/voiceLanguage", isLanguageCode};
// The language of the program's own texts; "" for the system's language.
inline constexpr TextSetting interfaceLanguage{"interfaceLanguage", isLanguageCode};
// Bring back the words the child misses. Off by default.
inline constexpr BoolSetting bringBackMissed{"review/bringBackMissed"};
// The kind of question: "wholeWord", or "" for a missing letter.
inline constexpr TextSetting question{"quiz/question"};
// The word list chosen with "Change Word List"; "" for the default list.
inline constexpr TextSetting wordList{"wordList"};
// The colours: "highContrast", or "" for the colours as designed.
inline constexpr TextSetting colours{"display/colours"};
} // namespace SettingKeys

// The choices the user makes that the program keeps from one run to the
// next, in an INI file in the user's configuration folder.
//
// Each change is written at once, and only what changed: just before the
// write the file is read again, so what another running copy wrote meanwhile
// is kept, and the file is replaced whole through the one safe write (never
// half a file, never through a link). This copy goes on with the values it
// has: another copy's changes show at the next start.
//
// The file is the program's own: a name that is a link, anything but a
// regular file, a file too long to be settings, or a folder that is a link
// is never read nor written. Then, and when a write fails (a full disc),
// the changes are kept for this run only and the person is told once.
// A damaged file gives what can be read of it; the rest is dropped at the
// next change.
class Settings
{
public:
    // path: the settings file; "" keeps the settings in memory only.
    explicit Settings(const QString &path = QString());

    // ~/.config/quillmere/quillmere.conf (following XDG_CONFIG_HOME); "" when
    // there is no configuration folder to keep it in (HOME not set).
    static QString defaultPath();

    bool value(const BoolSetting &setting, const QString &group = QString()) const;
    QString value(const TextSetting &setting, const QString &group = QString()) const;
    void setValue(const BoolSetting &setting, bool on, const QString &group = QString());
    // "" removes the setting; a value the setting does not accept is "".
    void setValue(const TextSetting &setting, const QString &text, const QString &group = QString());

    // A key kept for another part of the program (the children, the
    // parent's lock) as text, by its full name; "" when absent.
    QString value(const QString &key) const { return m_values.value(key); }
    // Sets it ("" removes it).
    void setValue(const QString &key, const QString &value) { change(key, value); }
    // Removes every key under `group` ("children/2"), also those another
    // running copy wrote.
    void removeGroup(const QString &group);

    // The choices of the child who plays (see setChild).
    bool readAloud() const { return childValue(SettingKeys::readAloud); }
    void setReadAloud(bool on) { setChildValue(SettingKeys::readAloud, on); }
    QString voiceLanguage() const { return childValue(SettingKeys::voiceLanguage); }
    void setVoiceLanguage(const QString &code) { setChildValue(SettingKeys::voiceLanguage, code); }
    // The computer's, whoever plays. Read at the start: a change shows at the next start.
    QString interfaceLanguage() const { return value(SettingKeys::interfaceLanguage); }
    void setInterfaceLanguage(const QString &code) { setValue(SettingKeys::interfaceLanguage, code); }
    bool bringBackMissed() const { return childValue(SettingKeys::bringBackMissed); }
    void setBringBackMissed(bool on) { setChildValue(SettingKeys::bringBackMissed, on); }
    // Ask the whole word, heard and spelled, instead of a missing letter.
    bool wholeWord() const { return childValue(SettingKeys::question) == kWholeWord; }
    void setWholeWord(bool on) { setChildValue(SettingKeys::question, on ? kWholeWord : QString()); }
    // White on black instead of the windows' designed colours: the computer's, whoever plays.
    bool highContrast() const { return value(SettingKeys::colours) == kHighContrast; }
    void setHighContrast(bool on) { setValue(SettingKeys::colours, on ? kHighContrast : QString()); }
    QString wordList() const { return childValue(SettingKeys::wordList); }
    void setWordList(const QString &path) { setChildValue(SettingKeys::wordList, path); }

    // Whose the choices above are: the group of the child who plays
    // ("children/2"), or "" for the file's own. With `takesOver` (the first
    // child), a choice never made under the group is the file's own: the
    // one made before there were children.
    void setChild(const QString &group, bool takesOver);

    // Whether changes reach the file.
    bool stored() const { return !m_path.isEmpty() && !m_refused; }
    const QString &path() const { return m_path; }

    // What keeps the settings from the file, for the person ("" when
    // nothing does): told to `tell` once, as soon as both are known.
    QString problem() const { return m_problem; }
    void whenTroubled(std::function<void(const QString &)> tell);

    // A settings file bigger than this is no settings file of ours.
    static constexpr qint64 kMaxBytes = 64 * 1024;

private:
    static inline const QString kWholeWord = QStringLiteral("wholeWord");
    static inline const QString kHighContrast = QStringLiteral("highContrast");

    // The file's values; nullopt when it may not be read (m_problem says why).
    std::optional<QMap<QString, QString>> readFile();
    void change(const QString &key, const QString &value);
    void write();
    void troubled(const QString &why, bool refuse);
    void tellOnce();
    // A choice of the child who plays.
    bool childValue(const BoolSetting &setting) const;
    QString childValue(const TextSetting &setting) const;
    // The group to read a child's choice from.
    QString childGroupOf(const char *name) const;
    // Sets a choice of the child who plays; the first child's own, once
    // made, replaces the one made before there were children.
    void setChildValue(const BoolSetting &setting, bool on);
    void setChildValue(const TextSetting &setting, const QString &text);
    void childValueSet(const char *name);

    QString m_path;
    QMap<QString, QString> m_values;  // what this copy goes by
    QMap<QString, QString> m_pending; // changes not yet in the file ("" removes)
    QStringList m_removedGroups;      // groups to remove from the file, before m_pending is applied
    bool m_refused = false;           // the file is not ours to touch
    QString m_problem;
    bool m_told = false;
    std::function<void(const QString &)> m_tell;
    QString m_child;             // the group of the child who plays; "" for none
    bool m_childTakesOver = false;
};
