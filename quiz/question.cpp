#include "quiz/quiz.h"

#include "quiz/draw_index.h"

#include "platform/core/clock.h"
#include "platform/core/random.h"

#include <algorithm>
#include <unordered_map>

namespace {
// The letter draw repeats until it hits a character other than a space. A
// word made only of spaces has none, and a long word with a single letter may
// take many draws, so the draw gives up once the search time is over; the
// clock is read only every few hundred draws to keep each draw cheap.
constexpr int kDrawsPerClockRead = 256;

// A word the review brings back gets this many letter draws to find a letter
// held by 3 entries; a word that has none then gives way to a random word.
constexpr int kReviewAttempts = 20;
} // namespace

QuestionResult Quiz::findQuestion(Random &random, const Clock &clock)
{
    QuestionResult result;
    result.wordindex = {-1, 0, 0, 0, 0};
    const int n = std::clamp(numofwords, 0, int(words.size()) - 1);

    // Question search: a word, a letter of it, and at least 3 entries (the
    // word itself included) that hold the letter. The time is checked only
    // between attempts.
    double starttime = clock.now();
    int p = 0;
    const int reviewed = review.chooseWord(words, n, random);
    int reviewAttempts = reviewed > 0 ? kReviewAttempts : 0;
    for (;;) {
        if (reviewAttempts > 0) {
            --reviewAttempts;
            result.wordindex[1] = reviewed;
        } else {
            result.wordindex[1] = drawIndex(n, random);
            // Never the word just asked (with the review on): a failed attempt.
            if (!review.mayDraw(words[size_t(result.wordindex[1])], words, n)) {
                if (clock.now() - starttime > kSearchSeconds) {
                    result.outcome = QuestionOutcome::NoLetter;
                    return result;
                }
                continue;
            }
        }
        const std::u32string &w = words[size_t(result.wordindex[1])];
        const int length = int(w.size());
        bool accepted = false;
        if (length == 0) {
            // The position is still drawn (Int(0 * Rnd) + 1 = 1), so the draws
            // that follow stay in step; the character at 1 of "" is "", which
            // no entry holds.
            random.next();
            p = 1;
            missingletter.clear();
        } else if (w.find_first_not_of(U' ') != std::u32string::npos) {
            char32_t letter = U' ';
            for (int draws = 1;; ++draws) {
                p = int(length * random.next()) + 1;
                letter = w[size_t(p - 1)];
                if (letter != U' ')
                    break;
                if (draws % kDrawsPerClockRead == 0 && clock.now() - starttime > kSearchSeconds)
                    break;
            }
            missingletter.assign(1, letter);
            if (letter != U' ') {
                int count = 0;
                for (int i = 1; i <= n; ++i) {
                    if (words[size_t(i)].find(letter) != std::u32string::npos && ++count == 3) {
                        accepted = true;
                        break;
                    }
                }
            }
        } else {
            missingletter.assign(1, U' '); // only spaces: nothing to draw, so a failed attempt
        }
        if (accepted)
            break;
        if (clock.now() - starttime > kSearchSeconds) {
            result.outcome = QuestionOutcome::NoLetter;
            return result;
        }
    }
    const std::u32string &w = words[size_t(result.wordindex[1])];
    result.position = p;
    m_blanks = {};
    m_blanks[1] = {result.wordindex[1], p};
    result.question = QString::fromStdU32String(blanked(w, p));

    // Hint search: for each hint another entry holding the letter, blanked at
    // its last occurrence. Entries are told apart by index, so a duplicate of
    // the question word at another index is a fine hint.
    const char32_t letter = missingletter[0];
    starttime = clock.now();
    for (int k = 2; k <= 3; ++k) {
        for (;;) {
            result.wordindex[k] = drawIndex(n, random);
            const std::u32string &h = words[size_t(result.wordindex[k])];
            const size_t q = h.rfind(letter);
            bool found = q != std::u32string::npos;
            if (result.wordindex[k] == result.wordindex[k - 2] || result.wordindex[k] == result.wordindex[k - 1])
                found = false;
            if (clock.now() - starttime > kSearchSeconds) {
                result.outcome = QuestionOutcome::NoHint;
                return result;
            }
            if (found) {
                missingletter.assign(1, h[q]);
                m_blanks[size_t(k)] = {result.wordindex[k], int(q) + 1};
                result.hintwords[size_t(k)] = QString::fromStdU32String(blanked(h, int(q) + 1));
                break;
            }
        }
    }
    result.outcome = QuestionOutcome::Question;
    review.asked(w, result.position);
    return result;
}

bool Quiz::canMakeQuestions() const
{
    const int n = std::clamp(numofwords, 0, int(words.size()) - 1);
    // How many entries hold each character, counted once an entry.
    std::unordered_map<char32_t, int> entriesHolding;
    for (int i = 1; i <= n; ++i) {
        std::u32string seen = words[size_t(i)];
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        for (char32_t c : seen)
            if (c != U' ' && ++entriesHolding[c] >= 3)
                return true;
    }
    return false;
}

void Quiz::takeWordList(const Quiz &other)
{
    if (words.size() < other.words.size())
        words.resize(other.words.size());
    std::copy(other.words.begin(), other.words.end(), words.begin());
    numofwords = other.numofwords;
    longestword = other.longestword;
    listLanguage = other.listLanguage;
    // The list in use has changed: its own record of answers comes with it.
    if (!other.review.record().listPath.isEmpty())
        review.openList(other.review.record().listPath, words, numofwords);
    sentences = other.sentences;
}
