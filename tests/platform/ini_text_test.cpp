/*
 * Checks that settings values pass unchanged between memory and INI text. A map of group/key names
 * to strings is written by iniText and read by readIniText, and also crosses to QSettings and back
 * through a temporary file, so that either can read the other's output. Two further tests feed the
 * reader damaged text: one asks that its result survives another round, the other which values it
 * keeps.
 */
#include "platform/ini_text.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QSettings>
#include <QString>
#include <gtest/gtest.h>

namespace {
using Values = QMap<QString, QString>;

// Values whose spelling in a file takes care: every escape and quote rule.
const Values kAwkward = {
    {QStringLiteral("wordList"), QStringLiteral("/home/anna/Wörter, neu; \"Klasse 3\"\\list.txt")},
    {QStringLiteral("speech/voiceLanguage"), QStringLiteral("en-gb-x-rp")},
    {QStringLiteral("speech/readAloud"), QStringLiteral("true")},
    {QStringLiteral("children/ids"), QStringLiteral("1,2,3")},
    {QStringLiteral("children/2/name"), QStringLiteral("  Zoë  ")},
    {QStringLiteral("children/2/picture"), QStringLiteral("@owl")},
    {QStringLiteral("lock/parent"), QStringLiteral("pbkdf2$100000$c2FsdA==$aGFzaA==")},
    {QStringLiteral("odd/a=b"), QStringLiteral("x=y")},
    {QStringLiteral("odd/tabbed"), QStringLiteral("a\tb\nc\x01" "d")},
    // A character beyond the first 65536, two UTF-16 units (a folder named with an emoji).
    {QStringLiteral("children/3/list"), QString::fromUtf8("/home/anna/\xF0\x9F\x90\xBB Bär/words.txt")},
};

// The values one a line, so that a failure shows which differ.
std::string shown(const Values &values)
{
    // QMap runs in key order, so equal maps give equal text whatever order they were filled in.
    std::string out;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out += it.key().toStdString() + " = [" + it.value().toStdString() + "]\n";
    return out;
}

class IniText : public TempDirTest
{
protected:
    QString file() const { return QString::fromStdString(path("q.conf")); }
};
} // namespace

TEST_F(IniText, ReadsBackWhatItWritesAndWhatQSettingsWrites)
{
    EXPECT_EQ(shown(readIniText(iniText(kAwkward))), shown(kAwkward));

    // A file an earlier version wrote through QSettings reads the same...
    {
        // QSettings writes its changes out when it is destroyed, so this block must end before the
        // file is read.
        QSettings qt(file(), QSettings::IniFormat);
        for (auto it = kAwkward.cbegin(); it != kAwkward.cend(); ++it)
            qt.setValue(it.key(), it.value());
    }
    QFile written(file());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(shown(readIniText(written.readAll())), shown(kAwkward));
    written.close();

    // ...and QSettings reads what this writes.
    QFile mine(file());
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly | QIODevice::Truncate));
    mine.write(iniText(kAwkward));
    mine.close();
    QSettings qt(file(), QSettings::IniFormat);
    Values read;
    // An unquoted comma would make QSettings see a list, whose toString is empty for more than one
    // entry, so children/ids coming back as 1,2,3 shows that the commas were quoted.
    for (const QString &key : qt.allKeys())
        read.insert(key, qt.value(key).toString());
    EXPECT_EQ(shown(read), shown(kAwkward));
}

// Whatever a file holds, what is read of it is written so that it reads back
// the same (inputs the fuzzing of the settings found).
TEST(IniTextReading, WhatIsReadOfAnyFileIsWrittenSoThatItReadsBackTheSame)
{
    const QByteArray cases[] = {
        QByteArray("[e/anna\n[rev[spa\\\\lis/words.txt\n\n[rev[spa\\\\list.iew]\nbringBackMissed=t\x8a"
                   "ue\n\n[s\xff\xff\xffpeech]\nreadAloud=true\nvoiceLanguage=de\n[Gen"),
        QByteArray("[%General]\nkey=1\n[General]\ntop=2\n[a%2Fb]\nc=3\n[x]\n\\\\y=4\n"),
        QByteArray("[a]\nb=0\\xDDDDDDDDDD5f\nc=\\xd800\n"),
        QByteArray("[General]\nw/\xef\xbb\xbf[rdList=0\\x5f0\\0\t\t\t\t\t\t\tsp%Ueec(]\nre\t\t\t\t\t[speech]\t0\\x3a@Sd(-4r\ninge"),
    };
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        // The first reading is the standard, not the bytes: lines that cannot be read are already
        // gone, and what did come through must survive writing and reading.
        const Values read = readIniText(bytes);
        EXPECT_EQ(shown(readIniText(iniText(read))), shown(read));
    }
}

TEST(IniTextReading, TakesWhatCanBeReadOfAHandEditedOrDamagedFile)
{
    // Holds zero bytes, the first at the very start, so the length has to be given: taken as a C
    // string it would be empty. The 1 taken off sizeof is the closing zero.
    static const char kJunk[] = "\x00\xff\xfe\x01[speech\x00]\nreadAloud\x00=\xff\n[review]\nbringBackMissed=true\n";
    // What cannot be read costs only its own line, except a bad group heading, which takes the
    // keys under it too: in the case with two groups, c is dropped rather than filed under a. An
    // unquoted 1, 2 is a list and is left out, while the quoted one is text and is kept.
    const struct
    {
        const char *what;
        QByteArray bytes;
        Values values;
    } cases[] = {
        {"CR LF and comments",
         "; mine\r\n# also mine\r\n[speech]\r\nreadAloud = true \r\n",
         {{"speech/readAloud", "true"}}},
        {"a key without a group and one in [General]", "top=1\n[General]\nwordList=/a.txt\n",
         {{"top", "1"}, {"wordList", "/a.txt"}}},
        {"lines that are no key and value", "[speech\nreadAloud\n=true\n[review]\nbringBackMissed=true\n",
         {{"review/bringBackMissed", "true"}}},
        {"binary junk beside a good line",
         QByteArray(kJunk, sizeof kJunk - 1),
         {{"review/bringBackMissed", "true"}}},
        {"not UTF-8", "[a]\nb=\xe4\xf6\n[c]\nd=ok\n", {{"c/d", "ok"}}},
        {"a group that is not UTF-8 keeps its keys from the group before",
         "[a]\nb=1\n[\xe4]\nc=2\n", {{"a/b", "1"}}},
        {"a list or a typed value is no text", "[a]\nb=1, 2\nc=@Variant(\\0\\0)\nd=\"1, 2\"\n", {{"a/d", "1, 2"}}},
        {"cut off in a key", "[speech]\nreadAloud=true\n[rev", {{"speech/readAloud", "true"}}},
        {"empty", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown(readIniText(c.bytes)), shown(c.values));
    }
}
