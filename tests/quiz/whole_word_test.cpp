/*
 * Tests the spelling of whole words, from marking one answer up to the files kept on disc. A
 * question runs through findWholeWord, then spell with false for the first try and, after
 * TryAgain, spell with true for the second; its outcome lands in the quiz's counters, in the
 * record held by quiz.review and, where a records folder is set, in the journal. The record is
 * also tested alone, by taking it through toText and fromText. The last tests put files of
 * sentences beside a list and check which sentence comes with a word. Fixed clocks and seeded
 * Random objects make the runs repeatable.
 */
#include "quiz/journal_file.h"
#include "quiz_test_support.h"
#include "support/temp_dir.h"

#include "platform/core/random.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The marks of an answer in one line: the letter in its place as typed,
// a wrong one as [typed/expected], a missing one as (-expected), one too
// many as (+typed).
std::string marks(const SpellingMark &mark)
{
    QString out;
    for (const MarkedLetter &l : mark.letters) {
        // A letter of zero stands for "none on this side": the count 0 then gives an empty string,
        // where a count of 1 would put a NUL character into the marks.
        const QString typed = QString::fromStdU32String(std::u32string(l.typed ? 1 : 0, l.typed));
        const QString expected = QString::fromStdU32String(std::u32string(l.expected ? 1 : 0, l.expected));
        switch (l.mark) {
        case LetterMark::Right: out += typed; break;
        case LetterMark::Wrong: out += u'[' + typed + u'/' + expected + u']'; break;
        case LetterMark::Missing: out += QStringLiteral("(-") + expected + u')'; break;
        case LetterMark::Extra: out += QStringLiteral("(+") + typed + u')'; break;
        }
    }
    return out.toStdString();
}

// The space shows where one entry ends and the next begins: "ie" is a single mistake of two
// letters, "c a t" is three mistakes of one letter each.
std::string joined(const std::vector<QString> &letters)
{
    QStringList l;
    for (const QString &s : letters)
        l << s;
    return l.join(u' ').toStdString();
}
} // namespace

TEST(WholeWordMarking, MarksEachLetterTypedAgainstTheWord)
{
    // Marks and mistakes differ on purpose. For "freind" the marks show two wrong letters,
    // [e/i][i/e], but the mistake is the one entry "ie". For "Strasse" the extra s and the s typed
    // for ß give the one mistake "ß". The marks keep the case as typed, while the mistake for
    // "katze" is a small "k", although the capital was what was wanted.
    const struct
    {
        const char *typed, *word;
        bool right;
        const char *marks;
        const char *mistaken;
    } cases[] = {
        {"banana", "banana", true, "banana", ""},
        {"Banana", "banana", true, "Banana", ""},
        {"BANANA", "banana", true, "BANANA", ""},
        {"  banana ", "banana", true, "banana", ""},
        {"banena", "banana", false, "ban[e/a]na", "a"},
        {"banna", "banana", false, "ban(-a)na", "a"},
        {"bananna", "banana", false, "bana(+n)na", "+n"},
        {"freind", "friend", false, "fr[e/i][i/e]nd", "ie"},
        {"bak", "back", false, "ba(-c)k", "c"},
        {"xyz", "cat", false, "[x/c][y/a][z/t]", "c a t"},
        {"", "cat", false, "(-c)(-a)(-t)", "c a t"},
        // The list's capital must be typed: a German noun is spelled with it.
        {"katze", "Katze", false, "[k/K]atze", "k"},
        {"Katze", "Katze", true, "Katze", ""},
        {"Straße", "Straße", true, "Straße", ""},
        {"Strasse", "Straße", false, "Stra(+s)[s/ß]e", "ß"},
        {"STRASSE", "Straße", false, "STRA(+S)[S/ß]E", "ß"},
        {"Müller", "Müller", true, "Müller", ""},
        {"Muller", "Müller", false, "M[u/ü]ller", "ü"},
        {"MÜLLER", "Müller", true, "MÜLLER", ""},
        {"Mu\u0308ller", "Müller", true, "Müller", ""}, // the umlaut sent as a letter and its dots
        {"Äpfel", "Äpfel", true, "Äpfel", ""},
        {"äpfel", "Äpfel", false, "[ä/Ä]pfel", "ä"},
        {"don't", "don't", true, "don't", ""},
        {"dont", "don't", false, "don(-')t", "'"},
        {"ice cream", "ice cream", true, "ice cream", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " for " + c.word);
        const SpellingMark mark = markSpelling(QString::fromUtf8(c.typed), QString::fromUtf8(c.word));
        EXPECT_EQ(mark.right, c.right);
        EXPECT_EQ(marks(mark), c.marks);
        EXPECT_EQ(joined(mistakenLetters(mark)), c.mistaken);
    }
}

TEST(WholeWordQuestion, CountsLikeTheMissingLetterAndTellsTheRecordApart)
{
    Quiz quiz = quizWith({U"cat", U"dog", U"sun"});
    // The clock stands still on one day, so the answers all fall under the date that days.at()
    // asks for below.
    quiz.review.now = [] { return QDateTime(QDate(2026, 12, 19), QTime(9, 0)); };
    Random random(7);
    const struct
    {
        // A null second try means the question must end at the first; otherwise the first must
        // give TryAgain and only the second decides the outcome.
        const char *first, *second; // nullptr: no second try
        Spelled outcome;
    } cases[] = {
        {"right", nullptr, Spelled::Right}, {"wrong", "right", Spelled::Right}, {"wrong", "wrong", Spelled::Missed}};
    for (const auto &c : cases) {
        const WholeWordQuestion q = quiz.findWholeWord(random);
        ASSERT_TRUE(q.found);
        EXPECT_TRUE(quiz.awaitinganswer);
        // A wrong answer is the word with an x after it. None of the three words holds an x, so
        // each wrong try makes the same single mistake, "+x", whichever word was drawn.
        const auto typed = [&](const char *what) { return what == std::string("right") ? q.word : q.word + "x"; };
        SpellResult r = quiz.spell(typed(c.first), false);
        if (c.second) {
            EXPECT_EQ(r.outcome, Spelled::TryAgain);
            r = quiz.spell(typed(c.second), true);
        }
        EXPECT_EQ(r.outcome, c.outcome);
    }
    // Right at the first try and right at the second both count as correct, which makes 2. Two
    // questions went to a second try, yet numhints is 1: the one that ended missed is counted in
    // nummissed instead.
    EXPECT_EQ(quiz.numcorrect, 2);
    EXPECT_EQ(quiz.numhints, 1);
    EXPECT_EQ(quiz.nummissed, 1);

    // The record: three whole-word answers, and the letters typed too many.
    AnswerCounts spelled, all;
    // Summed over the words, because the test does not fix which word each question draws. A
    // word's own counts cover both kinds of question, so with nothing but whole words asked,
    // missingLetter() must be left with none.
    for (const auto &[word, w] : quiz.review.record().words) {
        spelled.rightFirst += w.spelled.rightFirst, spelled.afterHint += w.spelled.afterHint;
        spelled.missed += w.spelled.missed;
        all.rightFirst += w.rightFirst, all.afterHint += w.afterHint, all.missed += w.missed;
        EXPECT_EQ(w.missingLetter().answers(), 0) << word.toStdString();
    }
    EXPECT_EQ(spelled.rightFirst, 1);
    EXPECT_EQ(spelled.afterHint, 1);
    EXPECT_EQ(spelled.missed, 1);
    EXPECT_EQ(all.answers(), 3);
    const DayTotals today = quiz.review.record().days.at(QDate(2026, 12, 19));
    EXPECT_EQ(today.spelled.answers(), 3);
    // Stops the test here if the entry is absent, as at() below would throw.
    ASSERT_EQ(quiz.review.record().mistakes.count(QStringLiteral("+x")), 1u);
    // Every wrong try counts, not every question: one in the second question and two in the third
    // make 3. The examples are words, and there are only 2 of them for those 3 tries.
    EXPECT_EQ(quiz.review.record().mistakes.at(QStringLiteral("+x")).count, 3);
    EXPECT_EQ(quiz.review.record().mistakes.at(QStringLiteral("+x")).examples.size(), 2);
}

TEST(WholeWordQuestion, PassesOverEntriesWithoutALetterAndGivesUpOnAListOfNone)
{
    // No question can be made from an empty entry, blanks, digits or hyphens, nor from a quiz that
    // never read a list. The search has to end with found false instead of drawing for ever.
    Random random(3);
    Quiz none = quizWith({U"", U"   ", U"123", U"--"});
    EXPECT_FALSE(none.findWholeWord(random).found);
    EXPECT_FALSE(Quiz().findWholeWord(random).found);

    // One word among many that cannot be spelled is found every time.
    std::vector<std::u32string> list(5000, U"42");
    // A search that gave up after a limited number of random draws would nearly always miss this
    // one entry in 5000. The five rounds below ask for it again without answering in between.
    list[4321] = U"owl";
    Quiz one = quizWith(list);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(one.findWholeWord(random).word, "owl");
}

TEST(WholeWordQuestion, AMissedWordComesBackWhenTheReviewIsOn)
{
    // 120 words, so that chance alone rarely brings one back.
    std::u32string letters = U"abcot";
    // next_permutation goes on only to later orderings, so the letters must start in sorted order,
    // as "abcot" does, for all 5 x 4 x 3 x 2 = 120 words to come out. The do loop also takes in
    // the first ordering.
    std::vector<std::u32string> list;
    do
        list.push_back(letters);
    while (std::next_permutation(letters.begin(), letters.end()));
    // Eight seeds must all agree. A given word drawn evenly from 120 would seldom fall within the
    // narrow span checked below even once.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        Quiz quiz = quizWith(list);
        quiz.review.enabled = true;
        Random random(seed);
        const QString missed = quiz.findWholeWord(random).word;
        // Both tries are wrong, so the question ends as missed; after the first alone it would
        // still be open.
        quiz.spell(QStringLiteral("zzz"), false);
        quiz.spell(QStringLiteral("zzz"), true);
        int others = 0;
        // Each turn draws a new question first and answers it only if it is another word. The
        // bound of 10 ends the loop when the missed word stays away, and the upper check below
        // then fails.
        while (quiz.findWholeWord(random).word != missed && others < 10) {
            quiz.spell(quiz.wholeword, false);
            ++others;
        }
        // The word must return soon but not at once: after 2 to 4 other words, making it the
        // third, fourth or fifth question after the miss.
        EXPECT_GE(others, 2);
        EXPECT_LE(others, 4);
    }
}

namespace {
// Counts the whole writes of one file: each puts a new file under its name
// (renamed over the old one, or linked where there was none), which the
// kernel reports the moment it happens.
class WholeWordRecord : public TempDirTest
{
};
} // namespace

// A whole word's answer is one line of the journal, written when the
// question ends, with every try typed; the letters got wrong are worked out
// from the tries, the same in memory as read back from the disc.
TEST_F(WholeWordRecord, IsOneJournalLineWithEveryTryAndTheLettersGotWrong)
{
    const struct
    {
        const char *what;
        std::vector<bool> tries; // right or not, in order
        // In the order right first, right after the hint, missed: one question gives exactly one
        // of them.
        AnswerCounts counted;
        // How often "+e" is counted: "owel" for "owl" has one e too many, so two wrong tries give
        // 2.
        int mistakes;
        // Both tries stand at the end in the order typed, including a right second one, so a
        // reader of the journal can work out the mistakes again.
        const char *line; // the end of the journal's line
    } cases[] = {
        {"right at once", {true}, {1, 0, 0}, 0, "\tword\twhole\tright\t0.0\towl\n"},
        {"right at the second try", {false, true}, {0, 1, 0}, 1, "\tword\twhole\thint\t0.0\towel\towl\n"},
        {"missed", {false, false}, {0, 0, 1}, 2, "\tword\twhole\tmissed\t0.0\towel\towel\n"},
    };
    int k = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own for each case: with a shared one, the next quiz would read back the
        // answers of the case before and the counts would add up.
        const QString data = QString::fromStdString(path("data " + std::to_string(++k)));
        const QString list = QString::fromStdString(path("animals.txt"));
        writeBytes(list, "owl\n");
        Quiz quiz;
        // The folder has to be set before the list is read, since reading the list is also what
        // brings in the answers kept there; the second quiz below relies on this.
        quiz.review.folder = data + QStringLiteral("/records");
        quiz.review.now = [] { return QDateTime(QDate(2026, 12, 19), QTime(9, 0)); };
        ASSERT_EQ(quiz.readWordList(list).status, FileStatus::Ok);
        Random random(1);
        ASSERT_TRUE(quiz.findWholeWord(random).found);
        const QString file = quiz.review.journalFile();
        // Reads the journal afresh at each call. A file that cannot be opened, as when none is
        // there yet, counts as no answers. The filter drops lines of other kinds and the empty
        // piece that split leaves after the last line end.
        const auto answerLines = [&file] {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                return QList<QByteArray>();
            QList<QByteArray> lines = f.readAll().split('\n');
            lines.removeIf([](const QByteArray &l) { return !l.startsWith("answer\t"); });
            return lines;
        };
        for (std::size_t t = 0; t < c.tries.size(); ++t) {
            // Checked before each try, so in the cases of two tries it also shows that a wrong
            // first try alone writes nothing.
            EXPECT_EQ(answerLines().size(), 0) << "before the question ended, try " << t + 1;
            quiz.spell(c.tries[t] ? QStringLiteral("owl") : QStringLiteral("owel"), t > 0);
        }
        const QList<QByteArray> lines = answerLines();
        ASSERT_EQ(lines.size(), 1);
        // The line end was taken off by split and is put back, so that the expected text matches
        // the whole end of the line and not just a part of its last field.
        EXPECT_TRUE((lines[0] + '\n').endsWith(c.line)) << lines[0].toStdString();

        // A second quiz on the same folder and list knows only what was written to disc. Running
        // the same checks on both records shows that memory and journal agree.
        Quiz again;
        again.review.folder = quiz.review.folder;
        ASSERT_EQ(again.readWordList(list).status, FileStatus::Ok);
        for (const AnswerRecord *record : {&quiz.review.record(), &again.review.record()}) {
            const WordRecord &owl = record->words.at(QStringLiteral("owl"));
            EXPECT_EQ(owl.spelled.rightFirst, c.counted.rightFirst);
            EXPECT_EQ(owl.spelled.afterHint, c.counted.afterHint);
            EXPECT_EQ(owl.spelled.missed, c.counted.missed);
            // Looked up with find, because the case that is right at once leaves no "+e" entry.
            const auto letter = record->mistakes.find(QStringLiteral("+e"));
            EXPECT_EQ(letter == record->mistakes.end() ? 0 : letter->second.count, c.mistakes);
        }
    }
}

TEST(AnswerRecord, WholeWordAnswersAreReadBackAndEarlierVersionsKeepEveryAnswer)
{
    // One word with one answer: "cat", right the first time. The text includes the comment lines,
    // since writing it again must give the same bytes.
    const QByteArray old("Quillmere answer record 1\nlist\t/l.txt\ncontent\tab\nsession\t2\n"
                         "# word, box (1 to 5), right the first time, right after the hint, missed, last asked, "
                         "session last asked\n"
                         "word\tcat\t2\t1\t0\t0\t2026-12-18\t2\n"
                         "# day, right the first time, right after the hint, missed\n"
                         "day\t2026-12-18\t1\t0\t0\n");
    // A record written before whole words were asked reads as it always did.
    const auto before = AnswerRecord::fromText(old);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->toText(), old);
    EXPECT_EQ(before->words.at(QStringLiteral("cat")).spelled.answers(), 0);

    AnswerRecord record = *before;
    // The last argument marks a whole-word answer. The third call leaves it out and is counted as
    // a missing-letter answer, so "dog" ends with two answers, one of each kind.
    record.add(QStringLiteral("cat"), AnswerKind::Missed, QDate(2026, 12, 19), QuestionKind::WholeWord);
    record.add(QStringLiteral("dog"), AnswerKind::RightFirst, QDate(2026, 12, 19), QuestionKind::WholeWord);
    record.add(QStringLiteral("dog"), AnswerKind::RightFirst, QDate(2026, 12, 19));
    record.addMistakes(QStringLiteral("cat"), {QStringLiteral("a"), QStringLiteral("+t")});
    // "cap" has no answers in the record, yet it can still be kept as an example of a mistake.
    record.addMistakes(QStringLiteral("cap"), {QStringLiteral("a")});
    const QByteArray text = record.toText();
    const auto back = AnswerRecord::fromText(text);
    ASSERT_TRUE(back) << text.toStdString();
    EXPECT_EQ(back->toText(), text);
    EXPECT_EQ(back->words.at(QStringLiteral("cat")).spelled.missed, 1);
    // The missing-letter part is what remains of a word's answers without the whole-word ones:
    // "cat" has 1 old right answer and 1 new miss, and taking away the spelled miss leaves the
    // right one.
    EXPECT_EQ(back->words.at(QStringLiteral("cat")).missingLetter().rightFirst, 1);
    EXPECT_EQ(back->words.at(QStringLiteral("dog")).spelled.rightFirst, 1);
    EXPECT_EQ(back->words.at(QStringLiteral("dog")).missingLetter().rightFirst, 1);
    // Three answers fall on this day, but the second for "dog" was to a missing letter, so 2 are
    // whole words.
    EXPECT_EQ(back->days.at(QDate(2026, 12, 19)).spelled.answers(), 2);
    EXPECT_EQ(back->mistakes.at(QStringLiteral("a")).count, 2);
    EXPECT_EQ(back->mistakes.at(QStringLiteral("a")).examples, QStringList({"cat", "cap"}));

    // Every line an earlier version reads is one it always read: only
    // comments and lines beginning with "#" are new. Without those lines
    // (an earlier version wrote the record again) every answer is still
    // counted, as answers to missing-letter questions.
    QByteArray earlier;
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        // The tab counts pin the shape of the lines: seven tabs are the key and seven fields for a
        // word, four are the key, the date and three counts for a day. A new field added to either
        // would fail here.
        EXPECT_TRUE(line.startsWith('#') || line.startsWith("Quillmere") || line.startsWith("list\t") ||
                    line.startsWith("content\t") || line.startsWith("session\t") ||
                    (line.startsWith("word\t") && line.count('\t') == 7) ||
                    (line.startsWith("day\t") && line.count('\t') == 4))
            << line.toStdString();
        if (!line.startsWith('#'))
            earlier += line + '\n';
    }
    const auto rewritten = AnswerRecord::fromText(earlier);
    ASSERT_TRUE(rewritten);
    // The totals survive without the "#" lines because the ordinary word lines already include the
    // whole-word answers: 1 old and 1 new for "cat". Only the split between the kinds is lost.
    EXPECT_EQ(rewritten->words.at(QStringLiteral("cat")).answers(), 2);
    EXPECT_EQ(rewritten->words.at(QStringLiteral("dog")).answers(), 2);
    EXPECT_EQ(rewritten->words.at(QStringLiteral("dog")).spelled.answers(), 0);
}

TEST(AnswerRecord, DamagedWholeWordLinesArePassedOverAndNeverCountMoreThanTheWord)
{
    // "cat" has 1 right and 1 missed answer here, 2 in all. That is the limit for the whole-word
    // answers claimed by the lines added below.
    const QByteArray heading("Quillmere answer record 1\nlist\t/l.txt\ncontent\tab\nsession\t1\n"
                             "word\tcat\t1\t1\t0\t1\t2026-12-18\t1\nday\t2026-12-18\t1\t0\t1\n");
    const struct
    {
        const char *what;
        QByteArray lines;
        // A damaged line is dropped whole: "1 x 0" gives 0, not the 1 that could be read. A line
        // that is well formed but claims too much is cut down instead: 9 + 9 + 9 becomes the
        // word's own 2.
        int spelledCat; // whole-word answers read for "cat"
    } cases[] = {
        {"a count that is not a number", "#+spelled\tcat\t1\tx\t0\n", 0},
        {"too few fields", "#+spelled\tcat\t1\n", 0},
        {"a word the record does not hold", "#+spelled\tdog\t1\t0\t0\n", 0},
        {"more than the word's own answers", "#+spelled\tcat\t9\t9\t9\n", 2},
        {"a bad escape", "#+spelled\tc\\at\t1\t0\t0\n#+mistake\t\\q\t1\n", 0},
        {"a later version's line", "#+colour\tcat\tred\n", 0},
        {"an empty mistake", "#+mistake\t\t5\tcat\n", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = AnswerRecord::fromText(heading + c.lines);
        // Damage in these extra lines must not cost the rest: the record is still read, and "cat"
        // keeps both its answers.
        ASSERT_TRUE(read);
        EXPECT_EQ(read->words.at(QStringLiteral("cat")).spelled.answers(), c.spelledCat);
        EXPECT_TRUE(read->mistakes.empty());
        EXPECT_EQ(read->words.at(QStringLiteral("cat")).answers(), 2);
    }
}

namespace {
class SentencesTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        listPath = QString::fromStdString(path("animals.txt"));
        writeBytes(listPath, "banana\nmonkey\nowl\n");
    }
    // The sentence a whole-word question about `word` comes with.
    QString sentenceAsked(const QString &word)
    {
        // A new quiz for every call, because a quiz keeps the sentences it has once read and would
        // not see a file changed between calls.
        Quiz quiz;
        EXPECT_EQ(quiz.readWordList(listPath).status, FileStatus::Ok);
        EXPECT_EQ(quiz.numofwords, 3) << "the list reads as it always did";
        Random random(5);
        // The word cannot be asked for by name, so questions are drawn until it turns up. With
        // three words drawn evenly, 100 draws would miss one of them with a chance of (2/3)^100,
        // which is practically nil.
        for (int k = 0; k < 100; ++k) {
            const WholeWordQuestion q = quiz.findWholeWord(random);
            if (q.word == word)
                return q.sentence;
        }
        // ADD_FAILURE lets the function go on to return a value; the ASSERT macros work only in
        // functions that return nothing.
        ADD_FAILURE() << "never asked";
        return QString();
    }
    // Must agree with the name the program derives from listPath: "animals.txt" gives
    // "animals.sentences.txt".
    QString sentencesPath() const { return QString::fromStdString(path("animals.sentences.txt")); }
    QString listPath;
};
} // namespace

TEST_F(SentencesTest, ComeFromTheFileBesideTheListAndNeverStopAQuestion)
{
    // The sentence alone is 5000 letters. The line is used by itself and before a good one, to
    // show that it is skipped up to its end and that reading then goes on.
    const std::string longLine = "banana\t" + std::string(5000, 'a') + "\n";
    const struct
    {
        const char *what;
        // A std::string, so that a file can hold a NUL when its length is given: "banana", the
        // tab, "A", the NUL, "B", the full stop and the line end are 12 bytes.
        std::string file;
        // Always UTF-8, whatever the file's own encoding. In the Windows-1252 case the byte EB
        // before a full stop is not valid UTF-8, so "Zoë" comes out only if the file is read in
        // the other encoding.
        const char *banana; // the sentence said with "banana"
    } cases[] = {
        {"a sentence for the word", "banana\tThe monkey peeled a banana.\n", "The monkey peeled a banana."},
        {"comments, CR LF, a byte-order mark and blanks",
         "\xEF\xBB\xBF# sentences\r\n  banana \t The monkey peeled a banana. \r\n", "The monkey peeled a banana."},
        {"the word in other letter case", "Banana\tA ripe one.\n", "A ripe one."},
        {"a sentence with commas", "banana\tYes, a banana, please.\n", "Yes, a banana, please."},
        {"Windows-1252", "banana\tA banana for Zo\xEB.\n", "A banana for Zoë."},
        {"the first of two", "banana\tOne.\nbanana\tTwo.\n", "One."},
        {"none", "", ""},
        {"only for a word not in the list", "pear\tA pear.\n", ""},
        {"a line without a tab", "banana The monkey.\n", ""},
        {"a word without a sentence", "banana\t\n", ""},
        {"a very long line", longLine, ""},
        {"a very long line before a good one", longLine + "banana\tAfter it.\n", "After it."},
        {"no line end at the end", "banana\tLast.", "Last."},
        {"a NUL", std::string("banana\tA\0B.\n", 12), ""},
        {"a program", "\x7F" "ELF\x02\x01\x01\0\0\0banana\tx\n", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(sentencesPath(), c.file);
        EXPECT_EQ(sentenceAsked(QStringLiteral("banana")), QString::fromUtf8(c.banana));
        // No case gives "owl" a sentence, so a sentence meant for another word must not turn up
        // here. An empty QString and a null one compare equal.
        EXPECT_EQ(sentenceAsked(QStringLiteral("owl")), QString());
    }
}

TEST_F(SentencesTest, AFileThatIsNotARegularFileOrIsHugeGivesTheWordAloneAtOnce)
{
    const std::string target = sentencesPath().toStdString();
    // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
    // here, so an ordinary open would hang the test.
    ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    EXPECT_EQ(sentenceAsked(QStringLiteral("banana")), QString()) << "a FIFO";
    ::unlink(target.c_str());
    // A link to a device that never ends: reading to the end of the file would not finish. The
    // name had to be freed first, as symlink fails on one that exists.
    ASSERT_EQ(::symlink("/dev/zero", target.c_str()), 0);
    EXPECT_EQ(sentenceAsked(QStringLiteral("banana")), QString()) << "a device";
    ::unlink(target.c_str());
    ASSERT_TRUE(QDir().mkdir(sentencesPath()));
    EXPECT_EQ(sentenceAsked(QStringLiteral("banana")), QString()) << "a folder";
    QDir().rmdir(sentencesPath());

    // Far larger than any file of sentences, made mostly of holes: its
    // first part is read, the rest never.
    {
        // The block closes the file, and so writes out what is buffered, before the questions
        // below read it.
        QFile huge(sentencesPath());
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write("banana\tFirst of all.\n");
        // Writing after a seek past the end leaves a hole, so 64 GiB take up hardly any disc space
        // where the file system supports that. The qint64 comes first because the product does not
        // fit in an int.
        huge.seek(qint64(64) * 1024 * 1024 * 1024);
        huge.write("owl\tNever read.\n");
    }
    EXPECT_EQ(sentenceAsked(QStringLiteral("banana")), "First of all.");
    EXPECT_EQ(sentenceAsked(QStringLiteral("owl")), QString());
}

TEST_F(SentencesTest, AreReadWhenASentenceIsFirstWantedNotWithTheList)
{
    // A list read for the missing-letter question holds nothing of its
    // sentences: the file is read at the first whole-word question, once.
    Quiz quiz;
    ASSERT_EQ(quiz.readWordList(listPath).status, FileStatus::Ok);
    // Written only after the list was read: a quiz that loaded the sentences along with the list
    // would find none.
    writeBytes(sentencesPath(), "banana\tWritten after the list was read.\n");
    EXPECT_EQ(quiz.sentences.sentenceFor(QStringLiteral("banana")), "Written after the list was read.");
    writeBytes(sentencesPath(), "banana\tWritten later still.\n");
    // Still the first text, although the file has changed: the sentences were kept from the first
    // request.
    EXPECT_EQ(quiz.sentences.sentenceFor(QStringLiteral("banana")), "Written after the list was read.");
    EXPECT_EQ(quiz.sentences.count(), 1);

    // Another list read meanwhile brings its own sentences, and a list
    // taken over from another quiz brings the sentences it would have read.
    ASSERT_EQ(quiz.readWordList(listPath).status, FileStatus::Ok);
    Quiz other;
    // Taken over after the list was read again but before either quiz asked for a sentence, so
    // both have yet to read the file and both must find its newer text.
    other.takeWordList(quiz);
    EXPECT_EQ(other.sentences.sentenceFor(QStringLiteral("banana")), "Written later still.");
    EXPECT_EQ(quiz.sentences.sentenceFor(QStringLiteral("banana")), "Written later still.");
}

TEST(Sentences, LiveBesideTheListUnderItsName)
{
    // Only the last ".txt" gives way to ".sentences.txt"; the folder, the blank in the name and an
    // inner part such as ".de" stay as they are.
    EXPECT_EQ(Sentences::fileFor(QStringLiteral("/home/ann/lists/week 3.txt")),
              "/home/ann/lists/week 3.sentences.txt");
    EXPECT_EQ(Sentences::fileFor(QStringLiteral("/usr/share/quillmere/wordlist.de.txt")),
              "/usr/share/quillmere/wordlist.de.sentences.txt");
}

TEST(Sentences, EveryWordOfTheShippedListsHasASentenceThatSaysIt)
{
    for (const char *list : {QUILLMERE_DATA_DIR "/wordlist.txt", QUILLMERE_DATA_DIR "/wordlist.de.txt"}) {
        SCOPED_TRACE(list);
        Quiz quiz;
        ASSERT_EQ(quiz.readWordList(QString::fromUtf8(list)).status, FileStatus::Ok);
        // Equal counts together with the loop below show a one-to-one match: no word goes without
        // a sentence, and none is left over for a word missing from the list.
        EXPECT_EQ(quiz.sentences.count(), quiz.numofwords) << "a sentence for each word, and none for another";
        // The words are numbered from 1, so the last index is numofwords itself.
        for (int i = 1; i <= quiz.numofwords; ++i) {
            const QString word = q(quiz.words[size_t(i)]);
            const QString sentence = quiz.sentences.sentenceFor(word);
            // Also fails for a word without a sentence, since an empty text contains no word.
            // Letter case is ignored because a word may open its sentence with a capital.
            EXPECT_TRUE(sentence.contains(word, Qt::CaseInsensitive)) << word.toStdString();
        }
    }
}
