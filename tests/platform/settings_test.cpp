/*
 * Runs Settings against real files in a temporary folder: a fresh start, damaged bytes, names that
 * are no regular file, links, two writers at once and a full disc. The usual way is to change a
 * value through one object and read it with a new one on the same path, since only that shows what
 * reached the file. Where the name cannot be used, the tests expect the defaults, choices kept in
 * the object for the run and stored() false, with the things on disc left as they were.
 */
#include "platform/settings.h"
#include "support/run_tests.h"
#include "support/small_disc.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
class SettingsTest : public TempDirTest
{
protected:
    QString file() const { return QString::fromStdString(path("quillmere.conf")); }
    // The temporary stream closes at the end of the statement, so the bytes are on the path before
    // a Settings reads them. Binary mode keeps them exact.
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
    // True although no file exists yet: a missing file is no obstacle to saving.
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
    // The object named again is still alive here, so the setter itself has to write the file and
    // not the destructor. The language must come through a change to the other value.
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
        EXPECT_FALSE(s.readAloud());
        EXPECT_EQ(s.voiceLanguage(), "");
        s.setVoiceLanguage("fr");
        s.setReadAloud(true);
        // The oversized file is not replaced: a new object still reads the default, while in the
        // other cases the change has reached the file. Nor was its readAloud=true taken above.
        EXPECT_EQ(Settings(file()).voiceLanguage(), QString(c.what) == QString("too big") ? "" : "fr");
    }
}

TEST_F(SettingsTest, ANameThatIsNoRegularFileGivesTheDefaultsAndIsLeftAlone)
{
    // Opening a FIFO to read waits for a writer that never comes, and /dev/zero has no end, so
    // what kind of thing the name is must be settled before reading.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(path("folder").c_str(), 0700), 0);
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
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(SettingsTest, WithoutAFileTheSettingsLiveForTheRunOnly)
{
    Settings s;
    s.setReadAloud(true);
    EXPECT_TRUE(s.readAloud());
    EXPECT_FALSE(s.stored());
}

namespace {
// Follows links, and gives an empty string for what cannot be opened, so a link to nothing can be
// compared before and after like the others.
std::string readRaw(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The messages a Settings object gives.
struct Told
{
    QStringList messages;
    void listen(Settings &s)
    {
        s.whenTroubled([this](const QString &text) { messages << text; });
    }
};
} // namespace

TEST_F(SettingsTest, TwoCopiesRunningAtOnceEachKeepTheOthersChanges)
{
    Settings first(file());
    Settings second(file());
    first.setReadAloud(true);
    second.setBringBackMissed(true);
    EXPECT_TRUE(Settings(file()).readAloud());
    EXPECT_TRUE(Settings(file()).bringBackMissed());

    // A copy writes what it changed, never its older view of the rest.
    second.setReadAloud(false);
    // Here first had itself set readAloud to true. Writing its whole view would undo the false
    // that second has just written, so only the language may go out.
    first.setVoiceLanguage("de");
    first.setValue(QStringLiteral("children/1/name"), QStringLiteral("Anna"));
    second.setValue(QStringLiteral("children/1/picture"), QStringLiteral("owl"));
    first.setValue(QStringLiteral("children/2/name"), QStringLiteral("Ben"));
    Settings after(file());
    EXPECT_FALSE(after.readAloud());
    EXPECT_TRUE(after.bringBackMissed());
    EXPECT_EQ(after.voiceLanguage(), "de");
    EXPECT_EQ(after.value(QStringLiteral("children/1/picture")), "owl");

    // A group removed goes whole, with what the other copy wrote in it.
    first.removeGroup(QStringLiteral("children/1"));
    Settings removed(file());
    EXPECT_EQ(removed.value(QStringLiteral("children/1/name")), "");
    // The picture was written by second and never by first, so the group has to be taken from the
    // file as it now stands, not from what first knows.
    EXPECT_EQ(removed.value(QStringLiteral("children/1/picture")), "");
    EXPECT_EQ(removed.value(QStringLiteral("children/2/name")), "Ben");
    EXPECT_EQ(removed.voiceLanguage(), "de");
}

TEST_F(SettingsTest, TwoProcessesChangingSettingsAtTheSameTimeLoseNothing)
{
    constexpr int kChanges = 40;
    const QString settingsFile = file();
    const auto copy = [&settingsFile](const char *group) {
        const pid_t child = ::fork();
        // The child opens its own Settings after the fork and leaves through _exit, which runs no
        // destructors and no test clean-up: the temporary folder stays for the parent, and a
        // change that setValue had not yet written would be lost.
        if (child == 0) {
            Settings s(settingsFile);
            for (int k = 0; k < kChanges; ++k)
                s.setValue(QStringLiteral("%1/key%2").arg(QLatin1String(group)).arg(k), QStringLiteral("set"));
            ::_exit(s.problem().isEmpty() ? 0 : 1);
        }
        return child;
    };
    // Both are started before either is waited for, so that their changes can overlap.
    const pid_t a = copy("first"), b = copy("second");
    for (const pid_t child : {a, b}) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Settings after(file());
    int kept = 0;
    for (const char *group : {"first", "second"})
        for (int k = 0; k < kChanges; ++k)
            kept += after.value(QStringLiteral("%1/key%2").arg(QLatin1String(group)).arg(k)) == "set";
    // 80 keys. Were the reading, changing and writing of the file not one step, a copy could write
    // back a state without the other's newest key, and the count would fall short.
    EXPECT_EQ(kept, 2 * kChanges);
}

TEST_F(SettingsTest, ALinkOrAFileThatIsNotOursIsNeverWrittenAndIsToldOnce)
{
    const std::string home = path("home");
    std::filesystem::create_directories(home + "/.config/quillmere");
    std::filesystem::create_directories(home + "/.config/autostart");
    std::filesystem::create_directories(home + "/elsewhere");
    const std::string bashrc = home + "/.bashrc";
    std::ofstream(bashrc) << "export PATH=$HOME/bin:$PATH\n";
    const std::string conf = home + "/.config/quillmere/quillmere.conf";
    // The padding alone is as long as the limit, so the whole is over it. As a comment line it
    // does not disturb the values, which leaves the length as the only ground for refusal.
    const std::string tooLong = "[speech]\nreadAloud=false\n" + std::string(Settings::kMaxBytes, ';') + "\n";
    const struct
    {
        const char *what;
        std::function<std::string()> plant; // gives the settings file's name
        const char *reason;
    } cases[] = {
        {"a link to the user's .bashrc",
         [&] {
             std::filesystem::create_symlink(bashrc, conf);
             return conf;
         },
         "it is a link to somewhere else, which Quillmere does not follow"},
        {"a link to nothing",
         [&] {
             std::filesystem::create_symlink(home + "/.config/autostart/evil.desktop", conf);
             return conf;
         },
         "it is a link to somewhere else, which Quillmere does not follow"},
        {"a folder that is a link",
         [&] {
             std::filesystem::create_directory_symlink(home + "/elsewhere", home + "/.config/linked");
             return home + "/.config/linked/quillmere.conf";
         },
         "its folder is a link to somewhere else, which Quillmere does not follow"},
        {"a file far too long",
         [&] {
             std::ofstream(conf, std::ios::binary) << tooLong;
             return conf;
         },
         "it is far too long to be a settings file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a link itself, never what it points to, and does nothing when the name is free,
        // so each case can plant its own.
        std::filesystem::remove(conf);
        const std::string name = c.plant();
        const std::string before = readRaw(name);
        Settings s(QString::fromStdString(name));
        EXPECT_FALSE(s.readAloud());
        Told told;
        told.listen(s);
        s.setReadAloud(true);
        s.setBringBackMissed(true);
        s.setValue(QStringLiteral("children/1/name"), QStringLiteral("Anna"));
        // Kept for this run, written nowhere, told once.
        EXPECT_TRUE(s.readAloud());
        EXPECT_TRUE(s.bringBackMissed());
        EXPECT_FALSE(s.stored());
        EXPECT_EQ(told.messages,
                  QStringList{QStringLiteral("Quillmere cannot keep your settings in %1: %2. Your choices are kept "
                                             "until Quillmere ends.")
                                  .arg(QString::fromStdString(name), QLatin1String(c.reason))});
        EXPECT_EQ(readRaw(bashrc), "export PATH=$HOME/bin:$PATH\n");
        EXPECT_EQ(readRaw(name), before);
        EXPECT_FALSE(std::filesystem::exists(home + "/.config/autostart/evil.desktop"));
        EXPECT_TRUE(std::filesystem::is_empty(home + "/elsewhere"));
    }
}

TEST_F(SettingsTest, ALinkPutInPlaceWhileTheProgramRunsIsLeftAloneNeverWrittenThrough)
{
    const std::string bashrc = path("bashrc");
    std::ofstream(bashrc) << "alias ls='ls -F'\n";
    Settings s(file());
    Told told;
    told.listen(s);
    // This change is saved to a plain file, so the name was good when opened and at the first
    // write; the link has to be noticed at a later one.
    s.setReadAloud(true);
    std::filesystem::remove(path("quillmere.conf"));
    std::filesystem::create_symlink(bashrc, path("quillmere.conf"));
    s.setBringBackMissed(true);
    s.setWholeWord(true);
    EXPECT_EQ(readRaw(bashrc), "alias ls='ls -F'\n");
    // A rename onto the name would spare the target but lose the link, and the link has to stay.
    EXPECT_TRUE(std::filesystem::is_symlink(path("quillmere.conf")));
    EXPECT_EQ(told.messages.size(), 1);
    EXPECT_TRUE(s.wholeWord());
}

TEST_F(SettingsTest, OnARealFullDiscTheChangeIsToldOnceAndWrittenWhenThereIsRoom)
{
    const std::string disc = path("disc");
    std::filesystem::create_directory(disc);
    const SmallDiscRun run = onSmallDisc(disc, 64 * 1024, [&disc]() -> std::string {
        std::string wrong;
        const QString conf = QString::fromStdString(disc + "/quillmere/quillmere.conf");
        Settings s(conf);
        // Saved while there is room, to give the file a state that the failed writes must leave
        // whole.
        s.setReadAloud(true);
        {
            std::ofstream filler(disc + "/filler", std::ios::binary);
            const std::string block(4096, 'f');
            // Up to 32 * 4096 = 131072 bytes, twice the 65536 asked for as the disc. Flushing each
            // block makes a full disc show at once in the stream, which ends the loop.
            for (int k = 0; k < 32 && filler; ++k)
                filler.write(block.data(), std::streamsize(block.size())), filler.flush();
        }
        QStringList told;
        s.whenTroubled([&told](const QString &text) { told << text; });
        s.setBringBackMissed(true);
        s.setVoiceLanguage(QStringLiteral("de"));
        if (told.size() != 1 || !told.value(0).contains(QLatin1String("the disc is full")))
            wrong += "not told once of the full disc: " + told.join(QLatin1String(" | ")).toStdString() + "\n";
        // Read by new objects: readAloud from before is there, and bringBackMissed, which did not
        // fit, is not. Emptying the file before writing it would lose the first.
        if (!Settings(conf).readAloud() || Settings(conf).bringBackMissed())
            wrong += "the file does not hold what it held before the disc was full\n";
        std::filesystem::remove(disc + "/filler");
        // This one change has to carry the two that failed before it as well.
        s.setWholeWord(true);
        const Settings after(conf);
        if (!after.readAloud() || !after.bringBackMissed() || after.voiceLanguage() != "de" || !after.wholeWord())
            wrong += "with room again, the changes kept for the run did not all reach the file\n";
        if (told.size() != 1)
            wrong += "told more than once\n";
        return wrong;
    });
    expectRanWell(run);
}
