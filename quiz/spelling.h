#pragma once
#include <QString>
#include <string>
#include <vector>

// The marking of a whole word typed from its sound against the word of the
// list, letter by letter.

// What one place of the marked answer holds.
enum class LetterMark {
    Right,   // the word's letter, typed as it is
    Wrong,   // another letter typed in the word's letter's place
    Missing, // the word's letter, not typed
    Extra,   // a letter typed that the word does not have there
};

struct MarkedLetter
{
    LetterMark mark = LetterMark::Right;
    char32_t typed = 0;    // what was typed here (0 for Missing)
    char32_t expected = 0; // the word's letter here (0 for Extra)
};

struct SpellingMark
{
    bool right = false;
    // The word's letters in order, each Right, Wrong or Missing, with the
    // Extra letters typed between them where they were typed: the fewest
    // changes that turn what was typed into the word.
    std::vector<MarkedLetter> letters;
};

// Marks `typed` against `word`. A capital is accepted where the word has a
// small letter ("Banana" for "banana"), never the other way round (a noun in
// a German list keeps its capital); every other letter, ä, ö, ü and ß among
// them, must be the word's own. Spaces before and after are not part of the
// answer, and letters built of a letter and an accent are compared in their
// composed form, however the keyboard sent them.
SpellingMark markSpelling(const QString &typed, const QString &word);

// The letters the child got wrong in a marked answer, as the record counts
// them: each run of places not right gives the word's letters there in
// small letters, one letter or a pair ("ie" typed "ei"); a longer run gives
// each of its letters alone (such runs are guesses, not a confusion). A
// run of letters typed too many, and no letter of the word, gives those
// letters after a "+" ("+e" for "hopeing").
std::vector<QString> mistakenLetters(const SpellingMark &mark);
