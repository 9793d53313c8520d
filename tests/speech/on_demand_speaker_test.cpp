/*
 * Checks two layers that put off loading speech. An OnDemandSpeaker holds a function that makes
 * the real speaker, calls it at the first request that needs one, and from then on passes requests
 * to that speaker and its signals back. Loading the speech module is one way to get such a
 * speaker: it searches folders for the library and gives either a speaker or a reason in words.
 * The first layer is tested with a fake speaker, the second with files put in a temporary folder
 * and with the built library.
 */
#include "platform/speech/on_demand_speaker.h"
#include "platform/speech/speech_module.h"
#include "support/fake_speech.h"
#include "support/temp_dir.h"

#include <QSignalSpy>
#include <dlfcn.h>
#include <link.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace {
// An on-demand speaker whose real speaker is a FakeSpeaker, counted as it is made.
struct Counted
{
    int made = 0;
    // Not owned: the OnDemandSpeaker owns the fake. It is null until one is made, which is why
    // tests check it before use.
    FakeSpeaker *fake = nullptr;
    // The function keeps a pointer to this Counted, so the object must stay where it was built and
    // not be copied or moved.
    OnDemandSpeaker speaker{[this](QString &) {
        ++made;
        auto s = std::make_unique<FakeSpeaker>();
        fake = s.get();
        return s;
    }};
};
} // namespace

TEST(OnDemandSpeaker, NothingIsMadeUntilWordsAreToBeSaidOrTheVoicesListed)
{
    const struct
    {
        const char *asked;
        std::function<void(Speaker &)> ask;
        // How often the real speaker may be made: questions about its state, stopping and choosing
        // a language need none, and a second request for words uses the first one's speaker.
        int made;
    } cases[] = {
        {"whether it is available (the button at every question)", [](Speaker &s) { s.available(); }, 0},
        {"why not", [](Speaker &s) { s.reason(); }, 0},
        {"to stop", [](Speaker &s) { s.stop(); }, 0},
        {"the language to speak", [](Speaker &s) { s.setLanguage(QStringLiteral("de")); }, 0},
        {"the language spoken", [](Speaker &s) { s.language(); }, 0},
        {"to say words", [](Speaker &s) { s.speak({QStringLiteral("cat")}); }, 1},
        {"to get ready (the Options window)", [](Speaker &s) { s.getReady(); }, 1},
        {"the voices", [](Speaker &s) { s.languages(); }, 1},
        {"twice to say words", [](Speaker &s) { s.speak({QStringLiteral("cat")}), s.speak({QStringLiteral("dog")}); }, 1},
    };
    for (const auto &c : cases) {
        // A fresh one for each case, since a speaker once made would hide whether the next request
        // makes one.
        Counted counted;
        c.ask(counted.speaker);
        EXPECT_EQ(counted.made, c.made) << c.asked;
        EXPECT_EQ(counted.speaker.made(), c.made > 0) << c.asked;
    }
    // Before anything is made nothing says speech is missing: the button stays usable.
    Counted counted;
    EXPECT_TRUE(counted.speaker.available());
    EXPECT_EQ(counted.speaker.reason(), QString());
}

TEST(OnDemandSpeaker, TheSpeakerMadeLaterHearsEverythingAskedOfItFromThenOn)
{
    Counted counted;
    // Nothing has been made yet, so the choice has to be remembered and given to the speaker
    // later.
    counted.speaker.setLanguage(QStringLiteral("de"));
    QSignalSpy changed(&counted.speaker, &Speaker::availabilityChanged);
    counted.speaker.speak({QStringLiteral("Hund"), QStringLiteral("Katze")});
    ASSERT_NE(counted.fake, nullptr);
    EXPECT_EQ(counted.fake->chosen, "de");
    // The words that caused the speaker to be made are not lost: they reach it as one call, in
    // their order.
    ASSERT_EQ(counted.fake->spoken.size(), 1u);
    EXPECT_EQ(counted.fake->spoken[0], (QStringList{"Hund", "Katze"}));
    // What the button showed before is looked at again once the speaker is there.
    EXPECT_TRUE(changed.wait(1000));

    counted.fake->why = QStringLiteral("No sound server is running (PipeWire or PulseAudio).");
    emit counted.fake->availabilityChanged();
    // One signal came from the making and one is the fake's own, passed on directly, with no event
    // run in between.
    EXPECT_EQ(changed.size(), 2);
    EXPECT_FALSE(counted.speaker.available());
    EXPECT_EQ(counted.speaker.reason(), counted.fake->why);
    counted.speaker.setLanguage(QStringLiteral("en-gb"));
    EXPECT_EQ(counted.fake->chosen, "en-gb");
    EXPECT_EQ(counted.speaker.language(), "en-gb");
    EXPECT_EQ(counted.speaker.languages().size(), 2);
    counted.speaker.stop();
    EXPECT_EQ(counted.fake->stops, 1);
    EXPECT_EQ(counted.made, 1);
}

TEST(OnDemandSpeaker, WhenNoSpeakerCanBeMadeItIsUnavailableSaysWhyAndTellsTheButton)
{
    int tries = 0;
    OnDemandSpeaker speaker([&tries](QString &why) {
        ++tries;
        // The text put in this parameter is what reason() gives afterwards.
        why = QStringLiteral("Speech is not available: no module.");
        return std::unique_ptr<Speaker>();
    });
    QSignalSpy changed(&speaker, &Speaker::availabilityChanged);
    speaker.speak({QStringLiteral("cat")});
    // wait() sees only signals sent while it runs, so the news has to come from the event loop,
    // after speak() has returned.
    EXPECT_TRUE(changed.wait(1000));
    EXPECT_FALSE(speaker.available());
    EXPECT_EQ(speaker.reason(), "Speech is not available: no module.");
    EXPECT_TRUE(speaker.languages().isEmpty());
    speaker.speak({QStringLiteral("dog")});
    EXPECT_EQ(tries, 1); // not tried again at every word
}

namespace {
class SpeechModuleTest : public TempDirTest
{
protected:
    // Just the temporary folder, so that a module installed elsewhere cannot be found in its
    // place.
    QStringList here() const { return {QString::fromStdString(folder())}; }
};
} // namespace

TEST_F(SpeechModuleTest, AMissingOrUnusableModuleGivesNoSpeakerAndSaysWhy)
{
    const struct
    {
        const char *what;
        std::function<void(const std::string &path)> make;
        // A part of the expected message. Nothing there, or a folder, counts as not installed; a
        // file that is there but is no usable module could not be loaded.
        const char *reason;
    } cases[] = {
        {"no file", [](const std::string &) {}, "is not installed"},
        {"a folder of that name", [](const std::string &p) { std::filesystem::create_directory(p); }, "is not installed"},
        {"an empty file", [](const std::string &p) { std::ofstream(p).flush(); }, "could not be loaded"},
        {"text", [](const std::string &p) { std::ofstream(p) << "not a module\n"; }, "could not be loaded"},
        {"a truncated library", [](const std::string &p) {
             // The first 4096 bytes begin like a real library but break off, unlike the text file,
             // which is wrong from its first byte.
             std::ifstream in(QUILLMERE_BIN_DIR "/quillmere-speech.so", std::ios::binary);
             std::string head(4096, '\0');
             in.read(head.data(), std::streamsize(head.size()));
             std::ofstream(p, std::ios::binary) << head;
         }, "could not be loaded"},
        {"another library, without the entry", [](const std::string &p) {
             // zlib (which Qt has loaded already): a library that keeps nothing of its own.
             void *zlib = ::dlopen("libz.so.1", RTLD_LAZY | RTLD_NOLOAD);
             // RTLD_NOLOAD only looks for a library that is already loaded and gives null
             // otherwise.
             ASSERT_NE(zlib, nullptr);
             // The link map tells the path the library was loaded from, which is needed to copy it
             // under the module's name.
             link_map *map = nullptr;
             ASSERT_EQ(::dlinfo(zlib, RTLD_DI_LINKMAP, &map), 0);
             std::filesystem::copy_file(map->l_name, p);
             ::dlclose(zlib);
         }, "could not be loaded"},
    };
    for (const auto &c : cases) {
        const std::string path = this->path("quillmere-speech.so");
        // The case before may have left a file or a folder of this name, and either would spoil
        // the next one.
        std::filesystem::remove_all(path);
        c.make(path);
        QString why;
        EXPECT_EQ(loadSpeechModule(here(), why), nullptr) << c.what;
        EXPECT_TRUE(why.startsWith("Speech is not available: ")) << c.what << ": " << why.toStdString();
        EXPECT_TRUE(why.contains(c.reason)) << c.what << ": " << why.toStdString();
    }
}

TEST_F(SpeechModuleTest, TheBuiltModuleIsFoundInTheFoldersInOrderAndMakesASpeakerThatListsTheVoices)
{
    QString why;
    // The first folder holds no module, so the search has to go on to the second, where the built
    // one lies.
    std::unique_ptr<Speaker> speaker = loadSpeechModule(
        speechModuleFolders(QString::fromStdString(folder()), QStringLiteral(QUILLMERE_BIN_DIR)), why);
    ASSERT_NE(speaker, nullptr) << why.toStdString();
    // The miss in the first folder must not leave a message once a later folder succeeds.
    EXPECT_TRUE(why.isEmpty());
    speaker->getReady();
    // The list is filled only while events run; where it stays empty there is nothing to check, so
    // the test is skipped.
    if (!runEventsUntil([&] { return !speaker->languages().isEmpty(); }))
        GTEST_SKIP() << "espeak-ng lists no voices here: " << speaker->reason().toStdString();
    const QList<SpeakerLanguage> voices = speaker->languages();
    EXPECT_TRUE(std::any_of(voices.begin(), voices.end(), [](const SpeakerLanguage &l) { return l.code == "de"; }));
}

TEST(OnDemandSpeaker, IsGettingReadyOnlyWhenTheSpeakerMadeIsAndAskingMakesNothing)
{
    Counted counted;
    EXPECT_FALSE(counted.speaker.gettingReady());
    EXPECT_EQ(counted.made, 0);
    counted.speaker.speak({QStringLiteral("cat")});
    ASSERT_NE(counted.fake, nullptr);
    // Changed with no signal sent, so the right answer shows that the real speaker is asked each
    // time and its state is not stored.
    counted.fake->startingUp = true;
    EXPECT_TRUE(counted.speaker.gettingReady());
    counted.fake->startingUp = false;
    EXPECT_FALSE(counted.speaker.gettingReady());
}
