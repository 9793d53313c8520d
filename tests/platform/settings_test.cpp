/*
 * Checks that choices pass from one Settings object to the next through a file, and what happens
 * when that file is absent, damaged or not a regular file. A fresh Settings on the same path
 * stands for a restart. Where nothing can be stored, the setters still have to work on the object
 * itself.
 */
#include "platform/settings.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QString>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
class SettingsTest : public TempDirTest
{
protected:
    QString file() const { return QString::fromStdString(path("quillmere.conf")); }
    void write(const std::string &bytes) const
    {
        std::ofstream(path("quillmere.conf"), std::ios::binary) << bytes;
    }
};
} // namespace

TEST_F(SettingsTest, AFreshStartHasSpeechOffAndTheSystemsLanguage)
{
    Settings s(file());
    EXPECT_FALSE(s.readAloud());
    EXPECT_EQ(s.voiceLanguage(), "");
    EXPECT_TRUE(s.stored());
}

TEST_F(SettingsTest, ChoicesSurviveARestart)
{
    {
        Settings s(file());
        s.setReadAloud(true);
        s.setVoiceLanguage("de");
    }
    Settings again(file());
    EXPECT_TRUE(again.readAloud());
    EXPECT_EQ(again.voiceLanguage(), "de");
    again.setReadAloud(false);
    // The object again is still alive here, so a setter's change has to reach other objects before
    // its own object is destroyed.
    EXPECT_FALSE(Settings(file()).readAloud());
    EXPECT_EQ(Settings(file()).voiceLanguage(), "de");
}

TEST_F(SettingsTest, TheWholeWordQuestionIsOffUntilChosenAndKeptForTheNextRun)
{
    EXPECT_FALSE(Settings(file()).wholeWord());
    Settings(file()).setWholeWord(true);
    EXPECT_TRUE(Settings(file()).wholeWord());
    Settings(file()).setWholeWord(false);
    EXPECT_FALSE(Settings(file()).wholeWord());
    write("[quiz]\nquestion=somethingElse\n");
    EXPECT_FALSE(Settings(file()).wholeWord()) << "a value it does not know is the classic question";
}

TEST_F(SettingsTest, AFolderThatDoesNotExistYetIsMadeAtTheFirstChange)
{
    const QString deep = QString::fromStdString(path("config/quillmere/quillmere.conf"));
    Settings(deep).setReadAloud(true);
    EXPECT_TRUE(Settings(deep).readAloud());
}

TEST_F(SettingsTest, ADamagedFileGivesTheDefaultsAndIsReplacedAtTheNextChange)
{
    // Holds NUL bytes, the first at the very start, so the string below is built with an explicit
    // length; sizeof less one leaves out the literal's own terminator.
    static const char kBinary[] = "\x00\xff\xfe\x01[speech\x00]\nreadAloud\x00=\xff";
    const struct
    {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"binary", std::string(kBinary, sizeof kBinary - 1)},
        {"text that is no settings", "the quick brown fox\n=\n[[[\n"},
        {"values of the wrong kind", "[speech]\nreadAloud=banana\nvoiceLanguage=<script>alert(1)</script>\n"},
        {"cut off", "[speech]\nreadAlo"},
        {"too big", "[speech]\nreadAloud=true\n" + std::string(200000, '#')},
        {"empty", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        write(c.bytes);
        Settings s(file());
        // The too big case opens with a valid readAloud=true and must still give false, so its
        // size alone is enough to get the defaults.
        EXPECT_FALSE(s.readAloud());
        EXPECT_EQ(s.voiceLanguage(), "");
        s.setVoiceLanguage("fr");
        s.setReadAloud(true);
        // The too big file is the one exception: a new object on it still has the default language
        // after the change.
        EXPECT_EQ(Settings(file()).voiceLanguage(), QString(c.what) == QString("too big") ? "" : "fr");
    }
}

TEST_F(SettingsTest, ANameThatIsNoRegularFileGivesTheDefaultsAndIsLeftAlone)
{
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(path("folder").c_str(), 0700), 0);
    // Opening a FIFO to read can block without a writer, and /dev/zero has no end, so code that
    // read these like plain files could hang the test.
    for (const std::string name : {"fifo", "folder", "/dev/zero"}) {
        SCOPED_TRACE(name);
        const QString p = QString::fromStdString(name[0] == '/' ? name : path(name));
        Settings s(p);
        EXPECT_FALSE(s.readAloud());
        EXPECT_FALSE(s.stored());
        // Kept for this run, written nowhere.
        s.setReadAloud(true);
        EXPECT_TRUE(s.readAloud());
    }
    struct stat st{};
    ASSERT_EQ(::stat(path("fifo").c_str(), &st), 0);
    // A save that renamed a new file over the name would have left a regular file here.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(SettingsTest, WithoutAFileTheSettingsLiveForTheRunOnly)
{
    Settings s;
    s.setReadAloud(true);
    EXPECT_TRUE(s.readAloud());
    EXPECT_FALSE(s.stored());
}
