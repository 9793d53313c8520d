#pragma once
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "platform/core/text_file.h"
#include "quiz/review.h"
#include "quiz/sentences.h"
#include "quiz/spelling.h"

class Clock;
class Random;

// Everything the spelling quiz knows, for the whole run: the word list, the
// letter of the question on screen, the flags and the three counters. The main
// window owns one and applies the small results below to its controls.
//
// A "character" is one Unicode character (code point), so words are held as
// UTF-32: a word's length, a drawn position and a blank all count characters,
// and a letter outside the Basic Multilingual Plane is one character too.

// Why a file was not taken as text: a list is words a person typed, so a
// program, an archive, a picture or a word processor's document is refused
// before any of it becomes a word.
enum class NotText {
    No,     // text (or not read at all)
    Binary, // a control byte other than a tab, form feed or end-of-file mark, or
            // the signature of a common binary format (ELF, ZIP and the office
            // files made of it, PDF, PNG, JPEG, GIF, Word 97, RTF)
    Utf16,  // text of two bytes a character (a byte-order mark FF FE or FE FF)
    Kvtml,  // XML (a KVTML list by its name or its first bytes) that cannot be
            // read as one: damaged, too big, too deep, binary, declaring entities,
            // or another kind of XML
};

// What reading a word list did. Only Ok changes the list in memory; after
// Missing or Failed the previous list (possibly none) stays as it was.
struct WordListRead
{
    FileStatus status = FileStatus::Ok;
    NotText notText = NotText::No; // not No: status is Failed
    int count = 0;            // values stored
    bool cutAtLimit = false;  // the file held more than Quiz::kMaxWords values; the rest was ignored
    bool windows1252 = false; // the file was not UTF-8 and was read as Windows-1252
};

enum class QuestionOutcome {
    Question, // a question with both hint words
    NoLetter, // no letter found in 3 entries within 5 s: show "Letters do not occur in enough
              // words in this text file." and end the program
    NoHint,   // no hint word found within 5 s: show the word-list error screen
};

struct QuestionResult
{
    QuestionOutcome outcome = QuestionOutcome::NoLetter;
    QString question;                  // the question word blanked at `position`
    int position = 0;                  // 1-based character position of the blank
    std::array<int, 5> wordindex{-1, 0, 0, 0, 0}; // 1: question word, 2 and 3: hint words
    std::array<QString, 5> hintwords;  // 2: the first hint, shown now; 3: the second, after a wrong answer
};

// Whether what has been typed is an answer that can be given ("Go").
enum class AnswerReady {
    No,       // not one character: nothing to give
    Yes,      // one character while a question waits: it can be given
    AsBefore, // one character with no question waiting: as it was
};

// What typing makes of the answer.
struct AnswerTyped
{
    QString text;         // the answer as it is to stand
    bool changed = false; // text differs from what was typed (its case, or emptied)
    AnswerReady ready = AnswerReady::AsBefore;
};

enum class Answer {
    Right,       // counted (numcorrect); the design follows
    FirstWrong,  // the second hint word (hintwords[3]) is shown and the answer tried again
    SecondWrong, // the answer is revealed (missingletter), a miss counted (nummissed), another question offered
};

struct GoResult
{
    Answer answer = Answer::FirstWrong;
    bool afterSecondHint = false;  // right with the second hint: counted in numhints too
    bool clearInstruction = false; // the instruction is not needed any more (more than two right)
};

// A whole-word question: the word to hear and spell.
struct WholeWordQuestion
{
    bool found = false; // false: the list has no word to spell
    int index = 0;      // its entry in `words`
    QString word;
    QString sentence;   // its sentence, "" when it has none
};

enum class Spelled {
    Right,    // counted; the design follows
    TryAgain, // the first wrong answer: the letters marked, "Listen and try again"
    Missed,   // the second wrong answer: the word shown and said, a miss counted
};

struct SpellResult
{
    Spelled outcome = Spelled::TryAgain;
    bool atSecondTry = false; // right at the second try: counted in numhints too
    SpellingMark mark;        // what was typed against the word
};

class Quiz
{
public:
    static constexpr int kMaxWords = 29500;
    // A value longer than this many bytes is cut: no word of a list is near it,
    // and it bounds the memory a file without separators can take.
    static constexpr size_t kMaxWordBytes = 256;
    static constexpr double kSearchSeconds = 5.0;

    Quiz();

    // Word list (slots 1..numofwords; slot 0 is never written; slots above
    // numofwords keep the words of an earlier, longer list and are never used).
    std::vector<std::u32string> words;
    int numofwords = 0;
    int longestword = 0; // characters
    // The language the list names itself in (a KVTML list's locale: "de");
    // "" when it names none, as a plain list never does.
    QString listLanguage;

    std::u32string missingletter; // one character once a question has been drawn
    bool awaitinganswer = false;
    bool wordlisterror = false;
    int numcorrect = 0;
    int numhints = 0;
    int nummissed = 0;
    bool introdismissed = false;
    // The list to start with (the one chosen last time, else the program's
    // own) has been looked for: it is read once, when first needed.
    bool startingListRead = false;

    // The record of answers for the list in use and the review of missed
    // words. A list read from a file opens its record; each question and
    // each answer is told to it.
    Review review;

    // Reads a list file: values end at a comma or a line end; at most kMaxWords
    // are kept. UTF-8 (a leading byte-order mark dropped), or Windows-1252 when
    // the file is not valid UTF-8. A file that is not text (NotText) fails
    // and leaves the list as it was. A KVTML list (named .kvtml, or any file
    // that begins as XML does) is read as one (quiz/kvtml.h), its sentences
    // with it.
    WordListRead readWordList(const QString &path);
    WordListRead readWordList(ListReader &reader);

    // Font size of the question word and the hint words for the current longestword.
    int fontSize() const;

    // Whether the question search can ever succeed with the list in memory:
    // some entry holds a letter (not a space) that at least 3 entries hold.
    // A letter found in 3 entries also leaves two other entries for the
    // hints, so such a list never runs out of questions.
    bool canMakeQuestions() const;

    // Takes the list of `other` (its words, count and longest word), and
    // opens the record of answers of the file it was read from.
    void takeWordList(const Quiz &other);

    // The searches of `setup`: a question word and a letter found in at least 3
    // entries, then two hint words. Sets missingletter. The caller has already
    // seeded `random`, set awaitinganswer and begun clearing the screen. With the review
    // on, the word may be one it brings back; its letter and hints are then
    // drawn in the same way.
    QuestionResult findQuestion(Random &random, const Clock &clock);

    // What `text`, now typed as the answer, makes of it: one character in the
    // case of the blank, or nothing.
    AnswerTyped answerTyped(const QString &text) const;

    // "Go": compares the entry with missingletter, both in small letters (or
    // takes another letter that fits every blank shown, fitsEveryBlank), and
    // updates the counters and awaitinganswer. secondHintShown is whether
    // the second hint word is shown.
    GoResult go(const QString &typed, bool secondHintShown);

    QString missingLetterText() const { return QString::fromStdU32String(missingletter); }

    // The sentences kept beside the list in use (read with it).
    Sentences sentences;
    // The whole-word question on screen: its word, "" before the first.
    QString wholeword;
    // Draws the word of a whole-word question (one the review brings back,
    // when it does, else one at random), with its sentence, and sets
    // wholeword and awaitinganswer. Entries without a letter, or too long
    // to spell as a word, are passed over.
    WholeWordQuestion findWholeWord(Random &random);
    // "Go" on a whole-word question: marks the typed word and counts as the
    // missing-letter question does, a right second try as one after the
    // hint. secondTry is whether it was answered wrong once already.
    SpellResult spell(const QString &typed, bool secondTry);
    static constexpr int kMaxSpelledLetters = 40;

    // Whether `letter` in the blank of the question word and of every hint
    // word shown so far (the second one with secondHintShown) makes entries
    // of the list, compared in small letters. The removed letter always does;
    // another may too ("_ere" and "t_ins": h as well as w).
    bool fitsEveryBlank(char32_t letter, bool secondHintShown) const;

private:
    // Takes these values as the list in memory.
    void storeWords(std::vector<std::u32string> &&values);
    WordListRead readKvtmlList(const QString &path);

    // Where the blanks of the question on screen are: entry index and
    // 1-based position, for the question word (1) and the hints (2, 3).
    struct Blank
    {
        int index = 0;
        int position = 0;
    };
    std::array<Blank, 4> m_blanks{};
    bool isEntry(const std::u32string &lowerWord) const;
};

// 36 up to 17 characters, 24 up to 24, then 18.
int wordFontSize(int longestword);

// The first p-1 characters of w, "_", then the last n-p characters (p is 1-based).
std::u32string blanked(const std::u32string &w, int p);

// lc_entry: the text in small letters without leading or trailing spaces.
QString converttolowercase(const QString &text);

// Character by character small letters (one character never becomes two).
std::u32string lowerChars(std::u32string s);

// Text decoding of list values. decodeUtf8 is strict (no overlong forms, no
// surrogates, nothing above U+10FFFF) and returns false on any fault.
bool decodeUtf8(const std::string &bytes, std::u32string &out);
std::u32string decodeWindows1252(const std::string &bytes);
std::string encodeUtf8(const std::u32string &text);
