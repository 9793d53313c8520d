#include "quiz/quiz.h"

#include "quiz/draw_index.h"

#include "platform/core/random.h"

#include <algorithm>

namespace {
bool spellable(const std::u32string &w)
{
    return w.size() <= size_t(Quiz::kMaxSpelledLetters) &&
           std::any_of(w.begin(), w.end(), [](char32_t c) { return QChar::isLetter(c); });
}

// Draws enough to find a word in any real list at once; a list of few
// spellable words among many that are not is then looked through in order.
constexpr int kDraws = 200;
} // namespace

WholeWordQuestion Quiz::findWholeWord(Random &random)
{
    WholeWordQuestion result;
    const int n = std::clamp(numofwords, 0, int(words.size()) - 1);
    if (n == 0)
        return result;
    int index = review.chooseWord(words, n, random);
    if (index <= 0 || !spellable(words[size_t(index)])) {
        index = 0;
        for (int draw = 0; draw < kDraws && index == 0; ++draw) {
            const int k = drawIndex(n, random);
            if (spellable(words[size_t(k)]) && review.mayDraw(words[size_t(k)], words, n))
                index = k;
        }
        for (int k = 1; k <= n && index == 0; ++k) {
            if (spellable(words[size_t(k)]))
                index = k;
        }
        if (index == 0)
            return result;
    }
    const std::u32string &w = words[size_t(index)];
    result.found = true;
    result.index = index;
    result.word = QString::fromStdU32String(w);
    result.sentence = sentences.sentenceFor(result.word);
    wholeword = result.word;
    awaitinganswer = true;
    review.asked(w, 0, QuestionKind::WholeWord);
    return result;
}

SpellResult Quiz::spell(const QString &typed, bool secondTry)
{
    SpellResult result;
    review.tried(typed);
    result.mark = markSpelling(typed, wholeword);
    if (result.mark.right) {
        result.outcome = Spelled::Right;
        result.atSecondTry = secondTry;
        ++numcorrect;
        if (secondTry)
            ++numhints;
        awaitinganswer = false;
        review.answered(secondTry ? AnswerKind::RightAfterHint : AnswerKind::RightFirst);
        return result;
    }
    // The letters got wrong are worked out from the tries in the journal's line.
    if (secondTry) {
        result.outcome = Spelled::Missed;
        ++nummissed;
        review.answered(AnswerKind::Missed);
    } else {
        result.outcome = Spelled::TryAgain;
    }
    return result;
}
