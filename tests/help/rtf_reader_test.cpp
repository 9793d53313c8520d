/*
 * Feeds RTF text to the reader and checks the text, formats, paragraphs and limits of the
 * QTextDocument that comes out. Most tests hand bytes to readRtf, which fills the document and
 * returns whether the data was RTF; the file tests go through loadRtfFile, which puts a note into
 * the document when a file is missing, unreadable or too long. Text is read back paragraph by
 * paragraph and formats by searching for a word. Each call replaces what the document held, so one
 * document can serve several calls. The file tests need a Unix system, as they use mkfifo,
 * /dev/zero and /proc/self/io.
 */
#include "platform/help/rtf_reader.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>
#include <string>

namespace {

// Passes the length along, so NUL bytes inside the string reach the reader; a conversion from a
// bare char pointer would end at the first one.
QByteArray bytes(const std::string &s) { return QByteArray(s.data(), qsizetype(s.size())); }

// The document's text with one '\n' between paragraphs; line breaks (U+2028)
// and no-break spaces stay as they are.
QString blockText(const QTextDocument &doc)
{
    // Blocks are read one by one because toPlainText would turn U+2028 into a line end and a
    // no-break space into a plain space, hiding the difference the tests look for.
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks << b.text();
    return blocks.join(u'\n');
}

// The format of the first occurrence of needle, which must carry one format
// from its first character to its last.
QTextCharFormat formatOf(QTextDocument &doc, const QString &needle)
{
    // The search finds the first match only, so a needle must not occur earlier in the text, not
    // even inside another word.
    const QTextCursor found = doc.find(needle);
    if (found.isNull()) {
        ADD_FAILURE() << "text not found: " << needle.toStdString();
        return {};
    }
    QTextCursor first(&doc), last(&doc);
    // A cursor reports the format of the character before it. One past the start therefore reads
    // the needle's first character, and the end of the selection reads its last.
    first.setPosition(found.selectionStart() + 1);
    last.setPosition(found.selectionEnd());
    EXPECT_EQ(first.charFormat(), last.charFormat()) << needle.toStdString();
    return first.charFormat();
}

std::string repeat(const std::string &s, size_t n)
{
    std::string out;
    // Some callers ask for many megabytes, so the room is taken once instead of growing step by
    // step.
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

} // namespace

// ---------------------------------------------------------------- text

struct TextCase
{
    // Names the case in a failure message; the RTF itself may be hard to tell apart.
    const char *what;
    std::string rtf;
    QString text;
};

// Each row is one small document and the exact text it must give, paragraph ends included.
// Destinations such as font tables, pictures and unknown starred groups must leave nothing behind,
// while a bullet written in a symbol font must come out as the Unicode bullet.
TEST(RtfReader, ReadsTheTextThatWordProcessorsWrite)
{
    const TextCase cases[] = {
        {"plain text", "{\\rtf1\\ansi Hello world}", "Hello world"},
        {"paragraphs", "{\\rtf1 one\\par two\\par\nthree}", "one\ntwo\nthree"},
        {"control words eat one space", "{\\rtf1 \\b bold\\b0  plain}", "bold plain"},
        {"line ends are not text", "{\\rtf1 a\r\nb\\\nc}", "ab\nc"},
        {"escaped braces and backslash", "{\\rtf1 \\{x\\}\\\\y}", "{x}\\y"},
        {"windows-1252 escapes", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80 \\'93q\\'94}",
         u"café € “q”"_qs},
        {"another code page", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", u"При"_qs},
        {"a font's character set",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset238 Calibri;}}\\f0 \\'b9}", u"ą"_qs},
        {"double-byte code page", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0x}", u"あx"_qs},
        {"unicode with fallback", "{\\rtf1\\uc1 a\\u233?b}", u"aéb"_qs},
        {"two fallback bytes", "{\\rtf1\\uc2 \\u233??x}", u"éx"_qs},
        {"no fallback", "{\\rtf1\\uc0\\u233 x}", u"éx"_qs},
        {"escaped fallback byte", "{\\rtf1\\uc1\\u8364\\'80 x}", u"€ x"_qs},
        {"fallback ends with its group", "{\\rtf1\\uc2{\\u233}xy}", u"éxy"_qs},
        {"surrogate pair", "{\\rtf1\\u-10179?\\u-8704?!}", u"😀!"_qs},
        {"lone surrogate", "{\\rtf1 \\u-10179?a}", u"\uFFFDa"_qs},
        {"special characters",
         "{\\rtf1 a\\tab b\\line c\\~d\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         u"a\tb\u2028c\u00A0d—–•‘’“”"_qs},
        {"skipped destinations",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\info{\\title T}}"
         "{\\*\\generator G;}{\\stylesheet{\\s0 Normal;}}{\\header H}{\\footer F}"
         "{\\pict\\pngblip 89504e47}{\\*\\unknown U}visible}",
         "visible"},
        {"field result shown, instruction not",
         "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}}", "link"},
        {"binary data skipped", "{\\rtf1{\\pict\\bin5 }}{x}}after}", "after"},
        {"hidden text", "{\\rtf1 a{\\v hidden}b}", "ab"},
        {"WordPad bullet",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\pntext\\f1\\'B7\\tab}"
         "{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}\\fi-360\\li720 item\\par}",
         u"•\titem\n"_qs},
        {"Word bullet",
         "{\\rtf1{\\fonttbl{\\f3\\fbidi\\froman\\fcharset2 Symbol;}{\\f10 Wingdings;}}"
         "{\\listtext\\pard\\plain \\f3\\'b7\\tab}one\\par{\\listtext\\f10 \\'a7\\tab}two}",
         u"•\tone\n▪\ttwo"_qs},
        {"LibreOffice bullet", "{\\rtf1{\\listtext\\pard\\plain \\u8226\\'95\\tab}item}",
         u"•\titem"_qs},
        {"table cells", "{\\rtf1 a\\cell b\\cell\\row c}", "a\tb\t\nc"},
        {"text after the document's closing brace", "{\\rtf1 a} b", "a b"},
    };
    for (const TextCase &c : cases) {
        QTextDocument doc;
        EXPECT_TRUE(readRtf(bytes(c.rtf), &doc)) << c.what;
        EXPECT_EQ(blockText(doc), c.text) << c.what;
    }
}

TEST(RtfReader, ReportsDataThatIsNotRtfButShowsItsText)
{
    QTextDocument doc;
    // The return value only reports that the data is not RTF; the words are still put into the
    // document.
    EXPECT_FALSE(readRtf("just words", &doc));
    EXPECT_EQ(blockText(doc), "just words");
    // A byte order mark and a line end before the opening brace do not stop the data from counting
    // as RTF.
    EXPECT_TRUE(readRtf("\xEF\xBB\xBF\r\n{\\rtf1 x}", &doc));
    EXPECT_EQ(blockText(doc), "x");
}

// ---------------------------------------------------------------- formats

struct FormatCase
{
    std::string rtf;
    // The word whose format is checked; the other fields tell what that format must be.
    const char *needle;
    bool bold, italic, underline;
    // RTF counts type in half points, so \fs36 is 18 points. Without \fs the size is 12, and an
    // overflowing value stops at 1638 points, which is \fs3276.
    double points;
    QColor foreground; // invalid: the automatic colour
    QColor background;
    const char *family; // nullptr: not checked
};

TEST(RtfReader, KeepsCharacterFormats)
{
    // The colour table begins with an empty entry, so index 0 is the automatic colour, 1 is red
    // and 2 is blue.
    const char *tables = "{\\rtf1{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
                         "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\deff0 ";
    // A std::string, so that the rows can append to it with +; two char pointers cannot be added.
    const std::string t = tables;
    const QColor none, red(255, 0, 0), blue(0, 0, 255);
    // Formats set inside a group end with it, and \plain takes bold, italic, underline, size and
    // font back to their defaults at once. \highlight and \cb both set the background, the later
    // one winning. \cf9 is not in the table, so the text keeps the automatic colour, while the
    // blue background from \cb2 goes on.
    const FormatCase cases[] = {
        {"{\\rtf1 plain}", "plain", false, false, false, 12, none, none, nullptr},
        {"{\\rtf1 x{\\b bold}y}", "bold", true, false, false, 12, none, none, nullptr},
        {"{\\rtf1 x{\\b bold}after}", "after", false, false, false, 12, none, none, nullptr},
        {"{\\rtf1\\b on\\b0 off}", "off", false, false, false, 12, none, none, nullptr},
        {"{\\rtf1\\i it\\i0 x}", "it", false, true, false, 12, none, none, nullptr},
        {"{\\rtf1\\ul u\\ul0 x}", "x", false, false, false, 12, none, none, nullptr},
        {"{\\rtf1\\uldb u\\ulnone x}", "u", false, false, true, 12, none, none, nullptr},
        {"{\\rtf1\\uldb u\\ulnone x}", "x", false, false, false, 12, none, none, nullptr},
        {"{\\rtf1\\fs36 big}", "big", false, false, false, 18, none, none, nullptr},
        {"{\\rtf1\\fs99999999999999999999 huge}", "huge", false, false, false, 1638, none, none, nullptr},
        {"{\\rtf1\\b\\i\\ul\\fs40\\f1 a\\plain b}", "b", false, false, false, 12, none, none,
         nullptr},
        {t + "roman\\f1 swiss}", "roman", false, false, false, 12, none, none,
         "Times New Roman"},
        {t + "roman\\f1 swiss}", "swiss", false, false, false, 12, none, none, "Arial"},
        {t + "\\cf1 red\\cf2 blue\\cf0 auto}", "red", false, false, false, 12, red, none,
         nullptr},
        {t + "\\cf1 red\\cf2 blue\\cf0 auto}", "blue", false, false, false, 12, blue,
         none, nullptr},
        {t + "\\cf1 red\\cf2 blue\\cf0 auto}", "auto", false, false, false, 12, none,
         none, nullptr},
        {t + "\\highlight1 marked\\cb2 boxed\\cf9 unknown}", "marked", false, false,
         false, 12, none, red, nullptr},
        {t + "\\highlight1 marked\\cb2 boxed\\cf9 unknown}", "boxed", false, false,
         false, 12, none, blue, nullptr},
        {t + "\\highlight1 marked\\cb2 boxed\\cf9 unknown}", "unknown", false, false,
         false, 12, none, blue, nullptr},
    };
    for (const FormatCase &c : cases) {
        // Several rows share one RTF text and differ only in the needle, so both are shown on
        // failure.
        SCOPED_TRACE(c.rtf + " / " + c.needle);
        QTextDocument doc;
        ASSERT_TRUE(readRtf(bytes(c.rtf), &doc));
        const QTextCharFormat f = formatOf(doc, c.needle);
        EXPECT_EQ(f.fontWeight() == QFont::Bold, c.bold);
        EXPECT_EQ(f.fontItalic(), c.italic);
        EXPECT_EQ(f.fontUnderline(), c.underline);
        EXPECT_DOUBLE_EQ(f.fontPointSize(), c.points);
        // An automatic colour must leave the property unset, not set to black or white, so that
        // whatever shows the document can choose. Asking for the brush alone would not tell the
        // two apart.
        EXPECT_EQ(f.hasProperty(QTextFormat::ForegroundBrush), c.foreground.isValid());
        if (c.foreground.isValid()) {
            EXPECT_EQ(f.foreground().color(), c.foreground);
        }
        EXPECT_EQ(f.hasProperty(QTextFormat::BackgroundBrush), c.background.isValid());
        if (c.background.isValid()) {
            EXPECT_EQ(f.background().color(), c.background);
        }
        if (c.family) {
            EXPECT_EQ(f.fontFamilies().toStringList().value(0), c.family);
        }
    }
}

TEST(RtfReader, KeepsSuperscriptAndStrikeOut)
{
    QTextDocument doc;
    // The raised and lowered characters end with their groups, the strike-out with \strike0, so
    // both ways of ending a format are met.
    readRtf("{\\rtf1 E=mc{\\super 2}{\\sub i}\\strike gone\\strike0 kept}", &doc);
    EXPECT_EQ(formatOf(doc, "2").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatOf(doc, "i").verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_TRUE(formatOf(doc, "gone").fontStrikeOut());
    EXPECT_FALSE(formatOf(doc, "kept").fontStrikeOut());
}

struct BlockCase
{
    const char *rtf;
    int block;
    Qt::Alignment align;
    // RTF measures in twips, 1440 to the inch, so a pixel is 15 of them: \li720 is 48, \fi-360 is
    // -24 and \sa200 is 200 / 15. The hanging first line also yields a tab stop at 24, for the
    // text that follows a bullet.
    double left, indent, after, tab; // pixels at 96 per inch; tab 0: no tab stop
};

TEST(RtfReader, KeepsParagraphAlignmentAndIndents)
{
    // One document with four paragraphs, each row checking one of them. Alignment holds from
    // paragraph to paragraph until \pard resets it, so the last one is left-aligned again.
    const char *aligned = "{\\rtf1\\qc c\\par\\qr r\\par\\qj j\\par\\pard l}";
    const BlockCase cases[] = {
        {aligned, 0, Qt::AlignHCenter, 0, 0, 0, 0},
        {aligned, 1, Qt::AlignRight, 0, 0, 0, 0},
        {aligned, 2, Qt::AlignJustify, 0, 0, 0, 0},
        {aligned, 3, Qt::AlignLeft, 0, 0, 0, 0},
        {"{\\rtf1\\fi-360\\li720\\sa200 item\\par\\pard next}", 0, Qt::AlignLeft, 48, -24, 200 / 15.0, 24},
        {"{\\rtf1\\fi-360\\li720\\sa200 item\\par\\pard next}", 1, Qt::AlignLeft, 0, 0, 0, 0},
        // A last paragraph without \par keeps what held for its text.
        {"{\\rtf1{\\qc centred}}", 0, Qt::AlignHCenter, 0, 0, 0, 0},
        {"{\\rtf1\\li-99999999999 x}", 0, Qt::AlignLeft, -31680 / 15.0, 0, 0, 0},
    };
    for (const BlockCase &c : cases) {
        SCOPED_TRACE(std::string(c.rtf) + " block " + std::to_string(c.block));
        QTextDocument doc;
        readRtf(c.rtf, &doc);
        // Blocks are numbered from 0 in the order of the paragraphs.
        const QTextBlockFormat f = doc.findBlockByNumber(c.block).blockFormat();
        // The mask leaves out vertical flags, which the alignment value can also carry.
        EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, c.align);
        EXPECT_DOUBLE_EQ(f.leftMargin(), c.left);
        EXPECT_DOUBLE_EQ(f.textIndent(), c.indent);
        EXPECT_DOUBLE_EQ(f.bottomMargin(), c.after);
        const QList<QTextOption::Tab> tabs = f.tabPositions();
        EXPECT_EQ(tabs.size(), c.tab > 0 ? 1 : 0);
        if (!tabs.isEmpty()) {
            EXPECT_DOUBLE_EQ(tabs[0].position, c.tab);
        }
    }
}

// ---------------------------------------------------------------- damage

struct DamageCase
{
    const char *what;
    std::string rtf;
    // Only a part that must appear in the text, not the whole of it: how the reader shows the rest
    // of damaged data is left open.
    QString kept; // text the reader must still show ("" when none)
};

TEST(RtfReader, ShowsWhatItCanOfDamagedData)
{
    // A fixed seed gives the same 64 KiB of junk in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string junk(1 << 16, '\0');
    for (char &c : junk)
        c = char(random());
    const char nuls[] = "{\\rtf1 a\0b\\'00c}";
    // The array's size less its closing NUL keeps the NUL in the middle; building the string from
    // the pointer alone would stop after the a.
    const std::string withNuls(nuls, sizeof nuls - 1);
    const DamageCase cases[] = {
        {"empty", "", ""},
        {"only an opening brace", "{", ""},
        {"stray closing braces", "}}}}{\\rtf1 text", "text"},
        {"unbalanced groups", "{\\rtf1 {\\b bold} plain} more}", "bold plain more"},
        {"groups 100000 deep",
         "{\\rtf1 " + repeat("{", 100000) + "deep" + repeat("}", 100000) + " out}", "deep out"},
        {"100000 groups never closed", "{\\rtf1 " + repeat("{\\b ", 100000) + "deep", "deep"},
        {"truncated hex escape", "{\\rtf1 ab\\'", "ab"},
        {"half a hex escape", "{\\rtf1 ab\\'4", "ab"},
        {"hex escape without hex digits", "{\\rtf1 ab\\'zz}", "abzz"},
        {"truncated unicode escape", "{\\rtf1 ab\\u", "ab"},
        {"truncated negative parameter", "{\\rtf1 ab\\u-", "ab-"},
        {"backslash at the end", "{\\rtf1 ab\\", "ab"},
        {"overflowing fallback count", "{\\rtf1 ab\\uc99999999999999999999\\u233 cd}", u"abé"_qs},
        {"overflowing unicode", "{\\rtf1 a\\u99999999999999999?b}", u"a\uFFFDb"_qs},
        {"binary length past the end", "{\\rtf1 a\\bin999999999 xyz}", "a"},
        {"negative binary length", "{\\rtf1 a\\bin-5 xyz}", "axyz"},
        {"NUL bytes", withNuls, "abc"},
        {"overlong control word", "{\\rtf1 \\" + repeat("x", 10000) + " after}", "after"},
        {"font table never closed", "{\\rtf1{\\fonttbl{\\f0 Arial", ""},
        {"colour table never closed", "{\\rtf1{\\colortbl;\\red9", ""},
        {"binary junk", junk, ""},
        {"junk in a document", "{\\rtf1 start " + junk + "}", "start"},
        {"a picture of many megabytes",
         "{\\rtf1 before{\\pict\\pngblip " + repeat("0123456789abcdef", 1 << 18) + "}after}",
         "beforeafter"},
        {"megabytes of words", "{\\rtf1 " + repeat("word ", 1 << 18) + "}", "word word"},
    };
    for (const DamageCase &c : cases) {
        QTextDocument doc;
        // The return value is ignored, since some of these rows are not RTF at all; what matters
        // is that the call comes back with the text.
        readRtf(bytes(c.rtf), &doc);
        EXPECT_TRUE(blockText(doc).contains(c.kept)) << c.what;
    }
}

// Every row goes past what the document may hold, by paragraphs, line breaks, characters or sheer
// height, so the reader must stop early and add its note. The height is held below 8 million
// pixels, while Qt's 26.6 fixed-point numbers end near 33.5 million.
TEST(RtfReader, CutsADocumentTooBigToLayOutAndSaysSo)
{
    // Each of these once took seconds and hundreds of megabytes, or made Qt's
    // layout pass its fixed-point limit and never return.
    const std::string longWords = repeat("word ", 1 << 19);
    // 4 << 20 is 4,194,304 paragraphs against the 20,002 blocks allowed below. longWords has 5 *
    // 524,288 = 2,621,440 characters, so even one copy exceeds the 1,100,000 allowed. The two rows
    // in huge type are cut for their height, which a count of characters alone would not foresee.
    const DamageCase cases[] = {
        {"millions of empty paragraphs", "{\\rtf1 start" + repeat("\\par", 4 << 20) + "}", "start"},
        {"millions of line breaks", "{\\rtf1 start" + repeat("\\line", 2 << 20) + "}", "start"},
        {"huge type in every paragraph", "{\\rtf1\\fs3276\\sb31680\\sa31680 start" + repeat("x\\par ", 1 << 16) + "}",
         "start"},
        {"huge type in a narrow column", "{\\rtf1\\fs3276\\li31680\\ri31680 start " + longWords + "}", "start"},
        {"millions of characters", "{\\rtf1 start " + longWords + longWords + longWords + "}", "start"},
        {"millions of escaped characters", "{\\rtf1 start " + repeat("\\'e9", 3 << 20) + "}", "start"},
    };
    for (const DamageCase &c : cases) {
        QTextDocument doc;
        readRtf(bytes(c.rtf), &doc);
        const QString text = blockText(doc);
        EXPECT_TRUE(text.startsWith(c.kept)) << c.what;
        // The note must be the very end of the text, after the part that was kept, and it counts
        // towards the bounds checked next.
        EXPECT_TRUE(text.endsWith("The help document is too long to show all of it.")) << c.what;
        EXPECT_LE(doc.blockCount(), 20002) << c.what;
        EXPECT_LE(doc.characterCount(), 1100000) << c.what;
        // Laying it out returns, and well inside the layout's range.
        EXPECT_LT(doc.documentLayout()->documentSize().height(), 8.0e6) << c.what;
    }
}

TEST(RtfReader, DeepGroupsRestoreTheOuterStateWhenTheyClose)
{
    QTextDocument doc;
    // Each of the 100,000 groups turns bold on and none turns it off, so only the closing braces
    // can bring back the normal weight for "plain".
    readRtf(bytes("{\\rtf1 " + repeat("{\\b ", 100000) + "deep" + repeat("}", 100000) + "plain}"),
            &doc);
    EXPECT_EQ(blockText(doc), "deepplain");
    EXPECT_EQ(formatOf(doc, "deep").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(doc, "plain").fontWeight(), QFont::Normal);

    // At the deepest kept group, the groups beyond it leave no trace: neither
    // a skipped destination nor a format.
    const std::string open = "{\\rtf1 " + repeat("{", kRtfKeptGroupDepth - 1);
    // The opening string holds the document's own brace and kRtfKeptGroupDepth - 1 more, so this
    // closes exactly as many as were opened.
    const std::string close = repeat("}", kRtfKeptGroupDepth);
    // All the groups written here lie beyond the kept depth. Were the skipping of the first to
    // last, "bold" and "tail" would vanish; were the bold of the second to last, "tail" would be
    // bold.
    readRtf(bytes(open + "{\\*\\x hidden}{\\b{{bold}}}tail" + close), &doc);
    EXPECT_EQ(blockText(doc), "boldtail");
    EXPECT_EQ(formatOf(doc, "tail").fontWeight(), QFont::Normal);
}

TEST(RtfReader, ReplacesWhatTheDocumentHeldBefore)
{
    QTextDocument doc;
    readRtf("{\\rtf1\\qc\\b old\\par old}", &doc);
    // The second text names neither alignment nor weight, so anything centred here could only be
    // left over from the first.
    readRtf("{\\rtf1 new}", &doc);
    EXPECT_EQ(doc.toPlainText(), "new");
    EXPECT_EQ(doc.blockCount(), 1);
    // The block format is checked as well as the text, because a document always keeps one block,
    // whose format could outlive the old words.
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// ---------------------------------------------------------------- files

TEST(RtfFile, ShowsANoteWhenTheFileIsMissingOrUnreadable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QTextDocument doc;
    // The folder is still empty, so this is the case of a missing file. The note gives the name
    // without the path.
    loadRtfFile(dir.filePath("readme.rtf"), &doc);
    EXPECT_EQ(doc.toPlainText(), "The help file readme.rtf could not be found beside the program.");

    // A folder of that name exists but cannot be read as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("readme.rtf"));
    loadRtfFile(dir.filePath("readme.rtf"), &doc);
    // The same document is used again, so this also shows that the new note replaces the old one.
    EXPECT_EQ(doc.toPlainText(), "The help file readme.rtf could not be read.");
}

TEST(RtfFile, ShowsANoteForAnythingButARegularFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray fifo = QFile::encodeName(dir.filePath("fifo.rtf"));
    // Opening a pipe for reading waits until someone writes to it, and nobody does here. A loader
    // that simply opened the file would hang.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // On Unix this makes a symbolic link. /dev/zero can be opened and never ends, so the kind of
    // file behind the link has to be looked at, not only whether it opens.
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.rtf")));
    for (const QString &name : {QStringLiteral("fifo.rtf"), QStringLiteral("zero.rtf")}) {
        QTextDocument doc;
        loadRtfFile(dir.filePath(name), &doc);
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("The help file %1 could not be read.").arg(name));
    }
}

TEST(RtfFile, ALongFileIsShownUpToWhereItWasCutWithANote)
{
    QTemporaryDir dir;
    // The first file is 1 MiB of paragraph marks, well within the size read from a file but far
    // too many paragraphs for the document. The second is also longer than the 16 MiB that are
    // read, so both limits apply to it at once.
    for (const qint64 size : {qint64(1) << 20, (qint64(16) << 20) + 4}) {
        QFile file(dir.filePath("long.rtf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1 start");
        // "\par" is four bytes, so a quarter of the size gives the number of repeats: 262,144 for
        // the first file.
        file.write(bytes(repeat("\\par", size_t(size / 4))));
        file.close();
        QTextDocument doc;
        loadRtfFile(file.fileName(), &doc);
        EXPECT_TRUE(doc.toPlainText().startsWith("start"));
        // The note names the file, unlike the one readRtf writes for a document without a name,
        // and it is a paragraph of its own at the end.
        EXPECT_EQ(doc.lastBlock().text(), "The help file long.rtf is too long to show all of it.");
        EXPECT_LE(doc.blockCount(), 20002);
    }
}

namespace {
// What the process has read from files so far (/proc/self/io), in bytes.
qint64 bytesReadSoFar()
{
    // The rchar line counts the bytes handed over by read calls, whether they came from the disk
    // or from the cache, so a file written a moment ago is counted too.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    // Reached when there is no such line. Like a file that does not open, it gives -1, which the
    // caller must tell from a real count.
    return -1;
}
} // namespace

// A help file is read up to 16 MiB and no further: one that size is shown
// whole; one byte more, or many megabytes more, is shown up to the limit
// with a note, and what lies beyond is never read. The text before the limit
// is hidden in an ignored group, so that only the file's size cuts it.
TEST(RtfFile, IsReadUpToItsSizeLimitAndNoFurtherAndACutFileSaysSo)
{
    constexpr qint64 kLimit = qint64(16) << 20;
    const struct
    {
        const char *what;
        qint64 beyond; // bytes after the limit
        // Whether the note must appear; a file of exactly the limit must not get one.
        bool cut;
    } cases[] = {
        {"exactly the limit", 0, false},
        {"one byte more", 1, true},
        {"48 MiB more", qint64(48) << 20, true},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The group opened here is ignored up to the brace that begins the tail, so megabytes of
        // filling add no text and cannot touch the document's own limits.
        const std::string head = "{\\rtf1 start{\\*\\ignored ";
        const std::string tail = "} end}"; // the last bytes within the limit
        QFile file(dir.filePath("help.rtf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(head.data(), qint64(head.size()));
        // The head is 24 bytes and the tail 6, so the filling is 16,777,216 - 30 bytes and the
        // tail's last brace is the last byte within the limit.
        file.write(QByteArray(kLimit - qint64(head.size() + tail.size()), 'x'));
        file.write(tail.data(), qint64(tail.size()));
        const QByteArray after = " after";
        // The last piece is trimmed to fit. For one byte more, only the space of " after" is
        // written.
        for (qint64 n = 0; n < c.beyond; n += after.size())
            file.write(after.left(int(std::min<qint64>(after.size(), c.beyond - n))));
        file.close();
        // Makes sure that the file has the intended size, since one byte decides between the first
        // two cases.
        ASSERT_EQ(file.size(), kLimit + c.beyond);

        QTextDocument doc;
        // The count is for the whole process, so it is taken right before and right after the
        // load, and the difference is what the load read.
        const qint64 before = bytesReadSoFar();
        loadRtfFile(file.fileName(), &doc);
        const qint64 read = bytesReadSoFar() - before;
        const QString text = doc.toPlainText();
        EXPECT_TRUE(text.startsWith("start end")) << text.left(80).toStdString();
        EXPECT_FALSE(text.contains("after")) << "read beyond the limit";
        if (c.cut)
            EXPECT_EQ(doc.lastBlock().text(), "The help file help.rtf is too long to show all of it.");
        else
            EXPECT_EQ(doc.blockCount(), 1) << text.toStdString();
        // Without the counter both readings would be -1 and their difference 0, which would meet
        // the bound below without having measured anything.
        ASSERT_GE(before, 0) << "no /proc/self/io";
        // The extra 1 MiB leaves room for other small reads, such as that of the counter itself.
        // Reading the 48 MiB beyond the limit would far exceed it.
        EXPECT_LE(read, kLimit + (qint64(1) << 20)) << "bytes read";
    }
}

TEST(RtfFile, ReadsAFile)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("help.rtf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi caf\\'e9\\par {\\b end}}");
    file.close();
    QTextDocument doc;
    loadRtfFile(file.fileName(), &doc);
    // The space after \par belongs to the control word, so the second paragraph begins with "end"
    // and not with a space.
    EXPECT_EQ(blockText(doc), u"café\nend"_qs);
}

TEST(RtfFile, TheProgramsHelpDocumentReadsCleanlyWithBoldHeadings)
{
    QFile file(QStringLiteral(QUILLMERE_DATA_DIR "/readme.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument doc;
    // This reads the help text that comes with the program, so a change to that document can fail
    // this test as well as a change to the reader.
    EXPECT_TRUE(readRtf(file.readAll(), &doc));
    const QString text = blockText(doc);
    // Nothing of the markup shows through, and every character was known.
    for (const QChar c : {u'\\', u'{', u'}', u'\uFFFD'})
        EXPECT_FALSE(text.contains(c)) << QString(c).toStdString();
    EXPECT_TRUE(text.contains("Quillmere 2.7"));
    EXPECT_TRUE(text.contains("Here is one more hint."));
    EXPECT_TRUE(text.contains("Just do the next design!"));
    // Every list item reads "bullet, tab, text".
    int items = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (!b.text().startsWith(u'•'))
            continue;
        ++items;
        // The length is checked first, so that the second and third characters exist when they are
        // looked at. The third must not be a space, or the item would have a second gap after its
        // tab.
        EXPECT_TRUE(b.text().size() > 2 && b.text()[1] == u'\t' && !b.text()[2].isSpace())
            << b.text().toStdString();
    }
    // Without this the loop would pass a document in which no bullet had been recognised.
    EXPECT_GT(items, 20);

    const char *headings[] = {"How to play", "Keys and the mouse", "Word lists", "Design files"};
    for (const char *heading : headings) {
        QTextBlock block = doc.begin();
        // The whole paragraph must equal the heading, so the same words inside a sentence do not
        // count.
        while (block.isValid() && block.text() != heading)
            block = block.next();
        ASSERT_TRUE(block.isValid()) << heading;
        QTextCursor first(block), last(block);
        // One step forward puts the cursor behind the first character, whose format it then
        // reports. The other cursor at the end of the block reports the last character's.
        first.movePosition(QTextCursor::NextCharacter);
        last.movePosition(QTextCursor::EndOfBlock);
        EXPECT_EQ(first.charFormat().fontWeight(), QFont::Bold) << heading;
        EXPECT_EQ(last.charFormat(), first.charFormat()) << heading;
    }
}
