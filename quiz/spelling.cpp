#include "quiz/spelling.h"

#include "quiz/quiz.h"

#include <QChar>
#include <algorithm>

namespace {
std::u32string composed(const QString &text)
{
    return text.trimmed().normalized(QString::NormalizationForm_C).toStdU32String();
}

bool same(char32_t typed, char32_t expected)
{
    return typed == expected || (QChar::isLower(expected) && QChar::toLower(typed) == expected);
}
} // namespace

SpellingMark markSpelling(const QString &typedText, const QString &wordText)
{
    const std::u32string typed = composed(typedText);
    const std::u32string word = wordText.normalized(QString::NormalizationForm_C).toStdU32String();
    const size_t n = typed.size(), m = word.size();
    // d[i][j]: changes that turn the first i typed letters into the first j
    // letters of the word. Words are short (a list's values are cut at 256
    // bytes), and so is what is typed for them (the box takes a few more).
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (size_t j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j)
            d[i][j] = std::min({d[i - 1][j - 1] + (same(typed[i - 1], word[j - 1]) ? 0 : 1), d[i - 1][j] + 1,
                                d[i][j - 1] + 1});

    SpellingMark result;
    result.right = d[n][m] == 0;
    // Back from the end: a letter in its place first, then a wrong letter,
    // then a letter missing, then one too many, so that "bananna" marks
    // the letter too many and not two wrong ones.
    size_t i = n, j = m;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && same(typed[i - 1], word[j - 1]) && d[i][j] == d[i - 1][j - 1]) {
            result.letters.push_back({LetterMark::Right, typed[i - 1], word[j - 1]});
            --i, --j;
        } else if (i > 0 && j > 0 && d[i][j] == d[i - 1][j - 1] + 1) {
            result.letters.push_back({LetterMark::Wrong, typed[i - 1], word[j - 1]});
            --i, --j;
        } else if (j > 0 && d[i][j] == d[i][j - 1] + 1) {
            result.letters.push_back({LetterMark::Missing, 0, word[j - 1]});
            --j;
        } else {
            result.letters.push_back({LetterMark::Extra, typed[i - 1], 0});
            --i;
        }
    }
    std::reverse(result.letters.begin(), result.letters.end());
    return result;
}

std::vector<QString> mistakenLetters(const SpellingMark &mark)
{
    std::vector<QString> out;
    const auto &letters = mark.letters;
    for (size_t k = 0; k < letters.size();) {
        if (letters[k].mark == LetterMark::Right) {
            ++k;
            continue;
        }
        std::u32string expected, extra;
        for (; k < letters.size() && letters[k].mark != LetterMark::Right; ++k) {
            if (letters[k].mark == LetterMark::Extra)
                extra += letters[k].typed;
            else
                expected += letters[k].expected;
        }
        expected = lowerChars(expected);
        if (expected.empty()) {
            out.push_back(QStringLiteral("+") + QString::fromStdU32String(lowerChars(extra)).left(2));
        } else if (expected.size() <= 2) {
            out.push_back(QString::fromStdU32String(expected));
        } else {
            for (char32_t c : expected)
                out.push_back(QString::fromStdU32String(std::u32string(1, c)));
        }
    }
    return out;
}
