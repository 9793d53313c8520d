#pragma once
#include <QString>
#include <string>
#include <vector>

class Settings;
class Speaker;
class Quiz;

// Which language the voice speaks when none was chosen in Options: the word
// list's. A list's language is, in this order:
//   1. the one its file's name gives before the extension, as the program's
//      own lists do: "wordlist.de.txt", "Tiere.fr.txt" (a code of two or
//      three small letters that names a language);
//   2. else the one its letters show: the language whose own letters
//      (German ä ö ü ß, French à â ç è ê ë î ï ô œ ù û, Spanish ñ á í ó ú)
//      appear in the most words, in at least two of them;
//   3. else none (""), and the voice speaks the program's language.
QString wordListLanguage(const QString &path, const std::vector<std::u32string> &words, int count);
// The same for the list in use, before all the language the list names
// itself in (a KVTML list's locale).
QString wordListLanguage(const Quiz &quiz);

// The voice's language: the one chosen in Options; else the list's; else the
// program's (its setting: "" for the system's, which the speaker takes as
// the system's language).
QString voiceInUse(const QString &chosen, const QString &listLanguage, const QString &programLanguage);
QString voiceInUse(const Settings &settings, const Quiz &quiz);

// Tells the speaker the voice in use for the quiz's list.
void applyVoice(Speaker &speaker, const Settings &settings, const Quiz &quiz);
