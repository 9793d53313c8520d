/*
 * Feeds a Quiz lists of words, as bytes or as files, and checks what it keeps: how values are
 * split, the limits on their number and length, the choice between UTF-8 and Windows-1252, and the
 * refusal of input that is not text. Each test starts with a Quiz and a temporary folder of its
 * own. Within a test the Quiz is often read into several times, since what a later read leaves
 * behind is part of what is checked.
 */
#include "quiz_test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {
class WordList : public ::testing::Test
{
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Reads from memory, so that a test needs no file. The bytes come as a std::string, which
    // knows its length, so zero bytes inside them are kept.
    WordListRead readText(const std::string &bytes)
    {
        ListReader reader;
        reader.openText(bytes);
        return quiz.readWordList(reader);
    }

    QTemporaryDir m_dir;
    Quiz quiz;
};
} // namespace

TEST_F(WordList, ReadsCommaSeparatedValuesAndOneValuePerLine)
{
    writeBytes(path("list.txt"), "cat,dog\r\nfish\r\n");
    const WordListRead read = quiz.readWordList(path("list.txt"));
    EXPECT_EQ(read.status, FileStatus::Ok);
    // The line end after "fish" does not start a fourth, empty value.
    EXPECT_EQ(read.count, 3);
    EXPECT_FALSE(read.cutAtLimit);
    EXPECT_EQ(quiz.numofwords, 3);
    EXPECT_EQ(quiz.longestword, 4);
    EXPECT_EQ(quiz.words[1], U"cat");
    EXPECT_EQ(quiz.words[2], U"dog");
    EXPECT_EQ(quiz.words[3], U"fish");
    // Words are numbered from 1, so entry 0 stays empty.
    EXPECT_EQ(quiz.words[0], U"");
}

TEST(WordFontSize, ShrinksForLongWords)
{
    // The pairs sit on both sides of each step: 17 still gets 36 and 18 drops to 24, 24 keeps that
    // and 25 drops to 18.
    const struct { int longest, size; } cases[] = {{0, 36}, {17, 36}, {18, 24}, {24, 24}, {25, 18}, {256, 18}};
    for (const auto &c : cases)
        EXPECT_EQ(wordFontSize(c.longest), c.size) << c.longest;
}

TEST_F(WordList, KeepsOnlyTheFirst29500Values)
{
    // A list of exactly 29500 fills the limit without being cut; only the longer one may report a
    // cut.
    for (const int total : {29500, 29600}) {
        std::string bytes;
        // Value 29501, the first one over, is thirty letters long. Were it measured before being
        // dropped, longestword would be 30 instead of the 6 of "w29500".
        for (int i = 1; i <= total; ++i)
            bytes += i == 29501 ? std::string(30, 'z') + "\n" : "w" + std::to_string(i) + "\n";
        const WordListRead read = readText(bytes);
        EXPECT_EQ(read.count, 29500);
        EXPECT_EQ(read.cutAtLimit, total > 29500);
        EXPECT_EQ(quiz.numofwords, 29500);
        EXPECT_EQ(quiz.words[29500], U"w29500");
        EXPECT_EQ(quiz.longestword, 6) << "a value past the limit must not count";
    }
}

TEST_F(WordList, AFileThatCannotBeReadLeavesTheListAsItWas)
{
    // Three words are loaded first, so that a failed read has something it could spoil.
    writeBytes(path("list.txt"), "cat,dog,fish");
    ASSERT_EQ(quiz.readWordList(path("list.txt")).status, FileStatus::Ok);
    // A missing folder counts as a missing file; a path that exists but is a folder is a failure.
    const struct { QString path; FileStatus status; } cases[] = {
        {path("missing.txt"), FileStatus::Missing},
        {path("no such folder/list.txt"), FileStatus::Missing},
        {m_dir.path(), FileStatus::Failed}, // a folder
    };
    for (const auto &c : cases) {
        EXPECT_EQ(quiz.readWordList(c.path).status, c.status) << c.path.toStdString();
        EXPECT_EQ(quiz.numofwords, 3);
        EXPECT_EQ(quiz.longestword, 4);
        EXPECT_EQ(quiz.words[3], U"fish");
    }
}

TEST_F(WordList, AShorterListLeavesOldWordsAboveTheCount)
{
    readText("elephant,dog,fish");
    readText("cat");
    EXPECT_EQ(quiz.numofwords, 1);
    // The longest length starts afresh with each read: it falls from the 8 of "elephant" to 3.
    EXPECT_EQ(quiz.longestword, 3);
    EXPECT_EQ(quiz.words[1], U"cat");
    // Entries past the count are not cleared, so code that walks the words must stop at
    // numofwords.
    EXPECT_EQ(quiz.words[2], U"dog");
}

TEST_F(WordList, ReadsUtf8AndFallsBackToWindows1252ForTheWholeFile)
{
    const struct
    {
        const char *what;
        // Some literals are broken in two after a hex escape, because the escape takes in every
        // hex digit that follows: unbroken, the "be" of "ber" would become part of \xBC.
        std::string bytes;
        std::vector<std::u32string> words;
        // One bad byte decides for the whole input: in the "late in the file" case even the valid
        // \xC3\xBC at the start is then read as two characters.
        bool windows1252;
    } cases[] = {
        {"accents", "\xC3\xBC" "ber\r\n\xC3\x89" "cole,\xC3\xA9", {U"über", U"École", U"é"}, false},
        {"a character beyond 16 bits", "\xF0\x9F\x98\x80" "a", {U"\U0001F600a"}, false},
        {"byte-order mark", "\xEF\xBB\xBF" "cat\r\ndog", {U"cat", U"dog"}, false},
        {"byte-order mark then spaces", "\xEF\xBB\xBF  cat", {U"cat"}, false},
        {"byte-order mark alone", "\xEF\xBB\xBF", {}, false},
        {"Windows-1252", "caf\xE9\r\n\x80" "uro", {U"café", U"€uro"}, true},
        {"a bad byte late in the file", "\xC3\xBC" "ber\n\xE9t\xE9", {U"Ã¼ber", U"été"}, true},
        {"an encoded surrogate", "\xED\xA0\x80", {U"í\u00A0€"}, true},
        {"an overlong form", "\xC0\xAF", {U"À¯"}, true},
        {"a cut-off character at the end", "ab\xC3", {U"abÃ"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const WordListRead read = readText(c.bytes);
        EXPECT_EQ(read.windows1252, c.windows1252);
        // Must hold before the loop below, which compares just as many entries as the case lists.
        // The mark alone gives no words, though the case before it left one in the Quiz.
        ASSERT_EQ(quiz.numofwords, int(c.words.size()));
        size_t longest = 0;
        for (size_t i = 0; i < c.words.size(); ++i) {
            EXPECT_EQ(quiz.words[i + 1], c.words[i]);
            // A char32_t holds a whole character, so the emoji followed by "a" counts as 2
            // although it takes five bytes.
            longest = std::max(longest, c.words[i].size());
        }
        EXPECT_EQ(quiz.longestword, int(longest)) << "counts characters, not bytes";
    }
}

TEST_F(WordList, CutsAValueWithoutSeparatorsAtAWholeCharacter)
{
    // 255 letters and a two-byte é: the cut at 256 bytes falls inside the é.
    const std::string bytes = std::string(255, 'a') + "\xC3\xA9" + std::string(100000, 'a') + ",\xC3\xA9";
    const WordListRead read = readText(bytes);
    // Half an é kept at the end of the value would be bad UTF-8 and would turn the whole list into
    // Windows-1252.
    EXPECT_FALSE(read.windows1252);
    // The 100000 letters after the cut are skipped up to the comma; they do not become further
    // values.
    ASSERT_EQ(quiz.numofwords, 2);
    EXPECT_EQ(quiz.words[1], std::u32string(255, U'a'));
    EXPECT_EQ(quiz.words[2], U"é");
}

TEST_F(WordList, AByteOrderMarkChangesNothingAboutWhereALongFirstValueIsCut)
{
    // The cut falls before, inside and after the é as the first value grows.
    for (size_t letters = 250; letters <= 257; ++letters) {
        SCOPED_TRACE(letters);
        const std::string bytes = std::string(letters, 'a') + "\xC3\xA9" + std::string(1000, 'a') + ",\xC3\xA9";
        readText(bytes);
        // A copy, because the next read writes to the same entry.
        const std::u32string plainFirst = quiz.words[1];
        // The mark's three bytes must not count towards the 256, or the first value would be cut
        // earlier than without them.
        const WordListRead read = readText("\xEF\xBB\xBF" + bytes);
        EXPECT_FALSE(read.windows1252);
        ASSERT_EQ(quiz.numofwords, 2);
        EXPECT_EQ(quiz.words[1], plainFirst);
        EXPECT_EQ(quiz.words[2], U"é");
    }
}

TEST_F(WordList, ReadsRandomBytesWithoutFault)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 gen(7);
    std::string bytes(2 << 20, '\0');
    for (char &b : bytes)
        b = char(gen());
    // Random bytes hold control bytes: not text, and the list stays.
    ASSERT_EQ(readText("cat\ndog\n").status, FileStatus::Ok);
    WordListRead read = readText(bytes);
    EXPECT_EQ(read.status, FileStatus::Failed);
    EXPECT_EQ(read.notText, NotText::Binary);
    EXPECT_EQ(quiz.numofwords, 2);
    // Without them, every byte is read as Windows-1252.
    for (char &b : bytes)
        if (static_cast<unsigned char>(b) < 0x20 || b == 0x7F)
            b = (b == 0 || b == 1) ? '\n' : ',';
    read = readText(bytes);
    EXPECT_EQ(read.status, FileStatus::Ok);
    EXPECT_TRUE(read.windows1252);
    EXPECT_GT(quiz.numofwords, 0);
    EXPECT_LE(quiz.numofwords, Quiz::kMaxWords);
    // In Windows-1252 a byte is one character, so the limit in bytes also bounds the length in
    // characters.
    EXPECT_LE(quiz.longestword, int(Quiz::kMaxWordBytes));
}

// Where in a file a sign of another format counts: a signature only at the
// start (as every such format has it), a control byte anywhere.
TEST_F(WordList, TellsFilesThatAreNotTextWhereverTheirSignLies)
{
    const struct
    {
        // The two cases with zero bytes state their length; built from the bare literal, the
        // string would end at the first zero.
        std::string bytes;
        NotText expected;
    } cases[] = {
        {"%PDF-1.4\nabc\n", NotText::Binary},
        {"cat\n%PDF-1.4\n", NotText::No},
        {"{\\rtf1\\ansi cat}\n", NotText::Binary},
        {"GIF89a\n", NotText::Binary},
        {std::string("\xFF\xFE" "c\0a\0t\0", 8), NotText::Utf16},
        {std::string("cat\ndog\nfi\0sh\n", 15), NotText::Binary},
        {"cat\x1B[0m\n", NotText::Binary},
        {"cat\tdog\fowl\v\x1A", NotText::No},
        {"\xEF\xBB\xBF" "caf\xC3\xA9\n", NotText::No},
        {"caf\xE9\x80\x9F\n", NotText::No}, // Windows-1252: the euro sign and Ÿ are letters there
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        const WordListRead read = readText(c.bytes);
        EXPECT_EQ(read.notText, c.expected);
        // Any sign of another format makes the whole read fail, not just the value it stands in.
        EXPECT_EQ(read.status, c.expected == NotText::No ? FileStatus::Ok : FileStatus::Failed);
    }
}
