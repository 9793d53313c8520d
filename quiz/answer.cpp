#include "quiz/quiz.h"

#include <QChar>
#include <algorithm>

AnswerTyped Quiz::answerTyped(const QString &text) const
{
    AnswerTyped change;
    const std::u32string entry = text.toStdU32String();
    if (entry.size() != 1 || entry[0] == U' ') {
        change.changed = !text.isEmpty();
        change.ready = AnswerReady::No;
        return change;
    }

    // The box shows the letter in the case of the blank: with a capital
    // missing letter a small entry becomes its capital, otherwise a capital
    // entry becomes its small letter. Characters without case stay as typed.
    char32_t c = entry[0];
    if (!missingletter.empty() && QChar::isUpper(missingletter[0])) {
        if (QChar::isLower(c))
            c = QChar::toUpper(c);
    } else if (QChar::isUpper(c)) {
        c = QChar::toLower(c);
    }
    change.changed = c != entry[0];
    change.text = change.changed ? QString::fromStdU32String(std::u32string(1, c)) : text;
    change.ready = awaitinganswer ? AnswerReady::Yes : AnswerReady::AsBefore;
    return change;
}

GoResult Quiz::go(const QString &typed, bool secondHintShown)
{
    GoResult result;
    review.tried(typed);
    std::u32string lc_entry = converttolowercase(typed).toStdU32String();
    // Enter typed into the multi-line box puts a line break before the letter.
    if (!lc_entry.empty() && lc_entry[0] == U'\r')
        lc_entry = lc_entry.substr(lc_entry.size() - 1);

    // The removed letter, or another that makes every word shown an entry too.
    const bool right = lc_entry == lowerChars(missingletter) ||
                       (lc_entry.size() == 1 && lc_entry[0] != U' ' && fitsEveryBlank(lc_entry[0], secondHintShown));
    if (right) {
        result.answer = Answer::Right;
        ++numcorrect;
        if (secondHintShown) {
            ++numhints;
            result.afterSecondHint = true;
        } else {
            result.clearInstruction = numcorrect > 2;
        }
        awaitinganswer = false;
        review.answered(secondHintShown ? AnswerKind::RightAfterHint : AnswerKind::RightFirst);
    } else if (secondHintShown) {
        result.answer = Answer::SecondWrong;
        ++nummissed;
        review.answered(AnswerKind::Missed);
    } else {
        result.answer = Answer::FirstWrong;
    }
    return result;
}

bool Quiz::isEntry(const std::u32string &lowerWord) const
{
    const int n = std::min(numofwords, int(words.size()) - 1);
    for (int i = 1; i <= n; ++i) {
        const std::u32string &w = words[size_t(i)];
        if (w.size() == lowerWord.size() && lowerChars(w) == lowerWord)
            return true;
    }
    return false;
}

bool Quiz::fitsEveryBlank(char32_t letter, bool secondHintShown) const
{
    const char32_t small = lowerChars(std::u32string(1, letter))[0];
    const int last = secondHintShown ? 3 : 2;
    for (int k = 1; k <= last; ++k) {
        const Blank &b = m_blanks[size_t(k)];
        if (b.index <= 0 || b.index >= int(words.size()))
            return false;
        std::u32string filled = lowerChars(words[size_t(b.index)]);
        if (b.position < 1 || b.position > int(filled.size()))
            return false;
        filled[size_t(b.position - 1)] = small;
        if (!isEntry(filled))
            return false;
    }
    return true;
}
