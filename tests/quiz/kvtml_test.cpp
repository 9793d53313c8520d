/*
 * Tests the reading of vocabulary lists in KVTML, an XML format, both from bytes in memory through
 * Kvtml::read and from files through Quiz::readWordList. Small helpers wrap entries in a whole
 * document, so the tables of cases show only what differs. A case states either the words,
 * sentences and locale to be found or the fault for which the file is refused; a refused file
 * gives no words at all, and the quiz keeps the list it had. The last test needs KDE's lists on
 * the machine and is skipped without them.
 */
#include "quiz_test_support.h"

#include "quiz/kvtml.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Entries whose translation has id 0 are in the first language unless other identifiers are
// passed. The DOCTYPE names an outside DTD, as real files do, and must be accepted, although one
// that declares entities is refused.
QByteArray kvtml2(const QByteArray &entries, const QByteArray &identifiers = "<identifier id=\"0\"><locale>en</locale></identifier>")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
           "<kvtml version=\"2.0\"><information><title>Test</title></information>"
           "<identifiers>" + identifiers + "</identifiers><entries>" + entries + "</entries></kvtml>\n";
}

// The translations go in as they are, without escaping, so a case can contain any markup or raw
// bytes, valid or not.
QByteArray entry(int id, const QByteArray &translations)
{
    return "<entry id=\"" + QByteArray::number(id) + "\"><inactive>false</inactive>" + translations + "</entry>";
}

// Here the words start at index 0, whereas a Quiz keeps its first word at index 1.
QStringList wordsOf(const KvtmlList &list)
{
    QStringList out;
    for (const auto &w : list.words)
        out << q(w);
    return out;
}

// Uses the limits of the quiz itself; the test of the limits calls Kvtml::read with small ones of
// its own.
KvtmlList read(const QByteArray &bytes) { return Kvtml::read(bytes, Quiz::kMaxWords, Quiz::kMaxWordBytes); }

// Where Debian's kdeedu-kvtml-data puts its lists.
const QString kKdeLists = QStringLiteral("/usr/share/apps/kvtml");
} // namespace

TEST(Kvtml, EntriesInTheFirstLanguageAreTheWordsAndHintsThatAreSentencesTheirSentences)
{
    // In the first case a full stop at the end does not make a sentence: "Cats, dogs, etc." is
    // left out as the plain description is. The Latin-1 case has both a stray byte F6 and a proper
    // UTF-8 letter in one file, so the encoding cannot be settled once for the whole file.
    const struct
    {
        const char *what;
        QByteArray file;
        QStringList words;
        // Keyed by the word as it is read, with its white space trimmed and each run of it made
        // one space: the file's " ice, newline, cream " is found under "ice cream".
        QHash<QString, QString> sentences;
        // The locale of the identifier that comes first in the file. With ids 1 and 3 in that
        // order it is "de", and an entry that has only id 3 gives no word. KVTML 1 has no
        // identifiers, so it is empty there.
        QString locale;
    } cases[] = {
        {"KHangMan's hints: a description is no sentence, a sentence is",
         kvtml2(entry(0, "<translation id=\"0\"><text>bear</text><comment>Large heavy animal with thick fur</comment></translation>") +
                entry(1, "<translation id=\"0\"><text> ice\n  cream </text><comment>We ate ice cream at the beach.</comment></translation>") +
                entry(2, "<translation id=\"0\"><text>cat</text><comment>Cats, dogs, etc.</comment></translation>")),
         {"bear", "ice cream", "cat"},
         {{"ice cream", "We ate ice cream at the beach."}},
         "en"},
        {"Parley's example comes before the comment",
         kvtml2(entry(0, "<translation id=\"0\"><text>dog</text><comment>It barks at the postman.</comment>"
                         "<example>The dog chased its tail.</example></translation>")),
         {"dog"},
         {{"dog", "The dog chased its tail."}},
         "en"},
        {"two languages: the first identifier's, whatever its id or place",
         kvtml2(entry(0, "<translation id=\"1\"><text>Hund</text></translation><translation id=\"3\"><text>dog</text></translation>") +
                    entry(1, "<translation id=\"3\"><text>cat</text></translation><translation id=\"1\"><text>Katze</text></translation>") +
                    entry(2, "<translation id=\"3\"><text>mouse</text></translation>"),
                "<identifier id=\"1\"><name>Deutsch</name><locale>de</locale></identifier>"
                "<identifier id=\"3\"><locale>en</locale></identifier>"),
         {"Hund", "Katze"},
         {},
         "de"},
        {"character references and XML's own entities are read as what they stand for",
         kvtml2(entry(0, "<translation id=\"0\"><text>M&#252;he &amp; Flei&#xDF;</text></translation>")),
         {"Mühe & Fleiß"},
         {},
         "en"},
        {"empty entries are no words; an entry without the language is none either",
         kvtml2(entry(0, "<translation id=\"0\"><text>  </text></translation>") + entry(1, "<translation id=\"0\"/>") +
                entry(2, "<translation id=\"1\"><text>x</text></translation>") +
                entry(3, "<translation id=\"0\"><text>owl</text><comparison><text>not this</text></comparison></translation>")),
         {"owl"},
         {},
         "en"},
        {"a word typed in Latin-1 in a file that says it is UTF-8, as some of KDE's are",
         kvtml2(entry(0, "<translation id=\"0\"><text>bj\xF6rn</text></translation>") +
                entry(1, "<translation id=\"0\"><text>\xC3\xA4lg</text></translation>")),
         {"björn", "älg"},
         {},
         "en"},
        {"KVTML 1, as KHangMan's older lists are",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml SYSTEM \"kvoctrain.dtd\">\n<kvtml encoding=\"UTF-8\">\n"
         "<e>\n\t<o>leketid</o>\n\t<t></t>\n</e>\n<e><o>m\xC3\xB8" "bler</o><t>furniture</t></e>\n</kvtml>\n",
         {"leketid", "møbler"},
         {},
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const KvtmlList list = read(c.file);
        ASSERT_EQ(list.fault, KvtmlList::Fault::None);
        EXPECT_EQ(wordsOf(list), c.words);
        EXPECT_EQ(list.sentences, c.sentences);
        EXPECT_EQ(list.locale, c.locale);
    }
}

TEST(Kvtml, HostileFilesAreRefusedWithoutExpandingAnything)
{
    // None of these elements is closed, so the file is damaged as well; TooDeep is expected
    // because the depth must be noticed on the way down, before the end is reached.
    QByteArray deep = "<kvtml>";
    for (int k = 0; k < 100000; ++k)
        deep += "<a>";
    // Spaces between elements change nothing in XML, so the size alone can be the reason for
    // refusing this otherwise good file.
    QByteArray huge = kvtml2(entry(0, "<translation id=\"0\"><text>bear</text></translation>"));
    huge.insert(huge.indexOf("<entries>"), QByteArray(Kvtml::kMaxBytes, ' '));
    // Each level repeats the one before ten times, so lol9 stands for 10^9 copies of a
    // three-letter word, about 3 GB of text from a file of under 2 KB.
    const QByteArray laughs =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [\n <!ENTITY lol \"lol\">\n"
        " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
        " <!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
        " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
        " <!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">\n"
        " <!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">\n"
        " <!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">\n"
        " <!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">\n"
        " <!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">\n"
        " <!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">\n"
        "]>\n<kvtml version=\"2.0\"><entries><entry id=\"0\"><translation id=\"0\"><text>&lol9;</text>"
        "</translation></entry></entries></kvtml>\n";
    // A file that would be accepted, from which the cases with a NUL byte and a missing half are
    // made, so the change is the only reason for their fault.
    const QByteArray good = kvtml2(entry(0, "<translation id=\"0\"><text>bear</text></translation>"));
    const struct
    {
        const char *what;
        // The picture and the UTF-16 text give their length (16 and 8 bytes), because a QByteArray
        // made from a plain literal would stop at the first zero byte.
        QByteArray file;
        // Declaring an entity is reported as Entities, whether it is internal, external or a
        // parameter entity. Using one that nobody declared is only a damaged file.
        KvtmlList::Fault fault;
    } cases[] = {
        {"billion laughs", laughs, KvtmlList::Fault::Entities},
        {"one internal entity", "<!DOCTYPE kvtml [<!ENTITY w \"bear\">]><kvtml><e><o>&w;</o></e></kvtml>",
         KvtmlList::Fault::Entities},
        {"an external entity",
         "<!DOCTYPE kvtml [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]><kvtml><e><o>&secret;</o></e></kvtml>",
         KvtmlList::Fault::Entities},
        {"a parameter entity", "<!DOCTYPE kvtml [<!ENTITY % p \"<!ENTITY w 'x'>\"> %p;]><kvtml/>",
         KvtmlList::Fault::Entities},
        {"an entity nobody declared", "<kvtml><e><o>&w;</o></e></kvtml>", KvtmlList::Fault::Damaged},
        {"deep", deep, KvtmlList::Fault::TooDeep},
        {"huge", huge, KvtmlList::Fault::TooBig},
        {"a NUL byte", good.left(200) + QByteArray(1, '\0') + good.mid(200), KvtmlList::Fault::Binary},
        {"a picture", QByteArray("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16), KvtmlList::Fault::Binary},
        {"UTF-16", QByteArray("\xFF\xFE<\0k\0v\0", 8), KvtmlList::Fault::Binary},
        {"cut short", good.left(good.size() / 2), KvtmlList::Fault::Damaged},
        {"empty", "", KvtmlList::Fault::Damaged},
        {"another kind of XML", "<?xml version=\"1.0\"?><html><body>bear</body></html>", KvtmlList::Fault::NotKvtml},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const KvtmlList list = read(c.file);
        EXPECT_EQ(list.fault, c.fault);
        // Holds for the file cut in half too: what was read before the fault was met is not handed
        // over.
        EXPECT_TRUE(list.words.empty());
        EXPECT_TRUE(list.sentences.isEmpty());
    }
}

TEST(Kvtml, ListsAreCutAtTheListsLimitsAsPlainOnesAre)
{
    // Thirty short words and a long one make 31, enough to pass the limit of 20 in the first
    // reading and to stay below the 100 in the second.
    QByteArray entries;
    for (int k = 0; k < 30; ++k)
        entries += entry(k, "<translation id=\"0\"><text>w" + QByteArray::number(k) + "</text></translation>");
    // 300 letters of one byte and one of two bytes, 302 bytes in all, so the word is over the
    // limit of 256.
    entries += entry(30, "<translation id=\"0\"><text>" + QByteArray(300, 'a') + "\xC3\xBC</text></translation>");
    const KvtmlList cut = Kvtml::read(kvtml2(entries), 20, 256);
    EXPECT_EQ(cut.words.size(), 20u);
    EXPECT_TRUE(cut.cutAtLimit);
    const KvtmlList all = Kvtml::read(kvtml2(entries), 100, 256);
    ASSERT_EQ(all.words.size(), 31u);
    // The long word is kept but shortened to 256 bytes, which is 256 letters here, as the two-byte
    // letter lies beyond the cut.
    EXPECT_EQ(all.words.back(), std::u32string(256, U'a'));
}

// A .kvtml chosen as the list is read as a list, with its sentences, by
// the reader every list goes through.
TEST(Kvtml, AKvtmlFileIsReadAsAWordListWithItsSentences)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("animals.kvtml");
    writeBytes(path, kvtml2(entry(0, "<translation id=\"0\"><text>bear</text><comment>The bear sleeps all winter.</comment></translation>") +
                            entry(1, "<translation id=\"0\"><text>hare</text></translation>") +
                            entry(2, "<translation id=\"0\"><text>boar</text></translation>"))
                         .toStdString());
    Quiz quiz;
    const WordListRead read = quiz.readWordList(path);
    ASSERT_EQ(read.status, FileStatus::Ok);
    EXPECT_EQ(read.count, 3);
    EXPECT_EQ(quiz.numofwords, 3);
    EXPECT_EQ(quiz.longestword, 4);
    // Words are counted from 1, so this is the first of the file. All three have four letters,
    // hence the longest is 4.
    EXPECT_EQ(q(quiz.words[1]), "bear");
    EXPECT_EQ(quiz.sentences.sentenceFor("bear"), "The bear sleeps all winter.");
    EXPECT_TRUE(quiz.canMakeQuestions());

    // An XML file under another name is read as KVTML too, never as words.
    const QString other = dir.filePath("animals.txt");
    writeBytes(other, "<?xml version=\"1.0\"?><html><p>bear</p></html>");
    // What the file contains decides, not its name. This one is XML but no KVTML, so it is turned
    // down, and its tags are not read as lines of words.
    EXPECT_EQ(quiz.readWordList(other).notText, NotText::Kvtml);
    EXPECT_EQ(quiz.numofwords, 3) << "the list in memory stays";

    // A damaged one is refused as a whole.
    writeBytes(path, "<kvtml><e><o>bear</o></e><e><o>ha");
    // The first entry is complete and only the second is cut, yet the first is not taken alone:
    // the three words read earlier stay.
    const WordListRead damaged = quiz.readWordList(path);
    EXPECT_EQ(damaged.status, FileStatus::Failed);
    EXPECT_EQ(damaged.notText, NotText::Kvtml);
    EXPECT_EQ(quiz.numofwords, 3);
}

TEST(Kvtml, EveryListOfKdeEduIsReadWithoutError)
{
    // The lists come from a package that need not be installed, so their absence skips the test
    // and does not fail it.
    if (!QFileInfo(kKdeLists).isDir())
        GTEST_SKIP() << "KDE's lists are not installed (kdeedu-kvtml-data: scripts/install-desktop-tools.sh)";
    int files = 0, languages = 0, withSentences = 0;
    QDirIterator it(kKdeLists, {QStringLiteral("*.kvtml")}, QDir::Files, QDirIterator::Subdirectories);
    // The lists lie in folders named after their language, such as sv and en, so the number of
    // different folder names is the number of languages.
    QSet<QString> folders;
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        Quiz quiz;
        const WordListRead read = quiz.readWordList(path);
        ASSERT_EQ(read.status, FileStatus::Ok);
        EXPECT_EQ(read.notText, NotText::No);
        EXPECT_GT(quiz.numofwords, 0);
        // Runs from 1 to numofwords inclusive, because the entry at 0 is not a word of the list.
        for (int i = 1; i <= quiz.numofwords; ++i) {
            EXPECT_FALSE(quiz.words[size_t(i)].empty());
            EXPECT_EQ(q(quiz.words[size_t(i)]).indexOf(u'<'), -1) << "markup taken for a word";
        }
        ++files;
        folders.insert(QFileInfo(path).dir().dirName());
        withSentences += quiz.sentences.count() > 0;
    }
    languages = int(folders.size());
    // Two that show the reading is right, not only without error.
    Quiz quiz;
    ASSERT_EQ(quiz.readWordList(kKdeLists + "/sv/animals.kvtml").status, FileStatus::Ok);
    // Searches only the places that hold words, from 1 up to numofwords; getting the end of that
    // range back means the word was not found.
    EXPECT_NE(std::find(quiz.words.begin() + 1, quiz.words.begin() + 1 + quiz.numofwords, U"björn"),
              quiz.words.begin() + 1 + quiz.numofwords);
    ASSERT_EQ(quiz.readWordList(kKdeLists + "/en/animals.kvtml").status, FileStatus::Ok);
    EXPECT_EQ(q(quiz.words[1]), "bear");
    EXPECT_EQ(quiz.sentences.sentenceFor("bear"), "") << "a description is no sentence";
    // Lower bounds and not exact numbers, so a package with more lists still passes, while a
    // search that misses most folders does not.
    EXPECT_GE(files, 300);
    EXPECT_GE(languages, 30);
    EXPECT_GT(withSentences, 0) << "no hint of any list was a sentence";
}
