#include "quiz/quiz.h"

#include <QChar>

Text1Change Quiz::text1Changed(const QString &text) const
{
    Text1Change change;
    const std::u32string entry = text.toStdU32String();
    if (entry.size() != 1 || entry[0] == U' ') {
        change.changed = !text.isEmpty();
        change.go = GoButton::Hide;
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
    change.go = awaitinganswer ? GoButton::Show : GoButton::Keep;
    return change;
}

GoResult Quiz::go(const QString &text1, bool secondHintShown)
{
    GoResult result;
    std::u32string lc_entry = converttolowercase(text1).toStdU32String();
    // Enter typed into the multi-line box puts a line break before the letter.
    if (!lc_entry.empty() && lc_entry[0] == U'\r')
        lc_entry = lc_entry.substr(lc_entry.size() - 1);

    if (lc_entry == lowerChars(missingletter)) {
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
