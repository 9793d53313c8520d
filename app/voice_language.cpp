/*
 * Works out which language the speaker should use and hands it over. The quiz's list gives a
 * language through its own setting, its file name or the letters in its words, and the user's
 * choice and the program's language are weighed against that. An empty string means "not known" at
 * each stage and passes the decision on to the next.
 */
#include "app/voice_language.h"

#include "platform/settings.h"
#include "platform/speech/speaker.h"
#include "quiz/quiz.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace {

// The letters that tell the languages apart, small and capital.
struct OwnLetters
{
    const char *code;
    std::u32string letters;
};

const std::array<OwnLetters, 3> &ownLetters()
{
    static const std::array<OwnLetters, 3> table{{
        {"de", U"äöüßÄÖÜẞ"},
        {"fr", U"àâçèêëîïôœùûÀÂÇÈÊËÎÏÔŒÙÛ"},
        {"es", U"ñáíóúÑÁÍÓÚ"},
    }};
    return table;
}

QString languageOfName(const QString &path)
{
    static const QRegularExpression code(QStringLiteral("^[a-z]{2,3}$"));
    const QString base = QFileInfo(path).completeBaseName();
    const qsizetype dot = base.lastIndexOf(u'.');
    if (dot < 0)
        return QString();
    const QString named = base.mid(dot + 1);
    // For "Tiere.fr.txt" the base name is "Tiere.fr" and the code "fr". QLocale falls back to the
    // C locale for a code it does not know, so an ending that merely looks like a code is refused.
    if (!code.match(named).hasMatch() || QLocale(named).language() == QLocale::C)
        return QString();
    return named;
}

QString languageOfLetters(const std::vector<std::u32string> &words, int count)
{
    std::array<int, 3> showing{};
    // Words are read from index 1, so the last index is at most size - 1; an empty vector gives -1
    // and the loop does not run.
    const int last = std::min<int>(count, static_cast<int>(words.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        for (std::size_t l = 0; l < ownLetters().size(); ++l) {
            const std::u32string &letters = ownLetters()[l].letters;
            // A word counts once for a language, however many of its letters it has.
            if (words[i].find_first_of(letters) != std::u32string::npos)
                ++showing[l];
        }
    }
    const auto most = std::max_element(showing.begin(), showing.end());
    // A tie settles nothing: counts of 5, 5 and 0 give no language, and neither does a single
    // telling word, which may be borrowed.
    if (*most < 2 || std::count(showing.begin(), showing.end(), *most) > 1)
        return QString();
    return QString::fromLatin1(ownLetters()[most - showing.begin()].code);
}

} // namespace

QString wordListLanguage(const QString &path, const std::vector<std::u32string> &words, int count)
{
    const QString named = languageOfName(path);
    return named.isEmpty() ? languageOfLetters(words, count) : named;
}

QString wordListLanguage(const Quiz &quiz)
{
    if (!quiz.listLanguage.isEmpty())
        return quiz.listLanguage;
    return wordListLanguage(quiz.review.record().listPath, quiz.words, quiz.numofwords);
}

QString voiceInUse(const QString &chosen, const QString &listLanguage, const QString &programLanguage)
{
    if (!chosen.isEmpty())
        return chosen;
    return listLanguage.isEmpty() ? programLanguage : listLanguage;
}

QString voiceInUse(const Settings &settings, const Quiz &quiz)
{
    return voiceInUse(settings.voiceLanguage(), wordListLanguage(quiz), settings.interfaceLanguage());
}

void applyVoice(Speaker &speaker, const Settings &settings, const Quiz &quiz)
{
    speaker.setLanguage(voiceInUse(settings, quiz));
}
