/*
 * Checks a speaker that makes words into sound with espeak-ng and hands the samples to an audio
 * output, here a fake that keeps each chunk. Getting ready, changing the language and making a new
 * sound finish only while events run, so the tests wait for a condition before they look at the
 * result. Tests that need a voice start from a speaker that is already ready; the others build
 * their own, without voices or without a sound device.
 */
#include "platform/speech/espeak_speaker.h"
#include "support/fake_speech.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {
class EspeakSpeakerTest : public TempDirTest
{
protected:
    // Declared before the speaker that uses it, so it is destroyed after it.
    FakeAudioOutput output;
    std::unique_ptr<EspeakSpeaker> speaker;

    // A speaker on the installed voices, once it has tried to get ready.
    void makeSpeaker(const QString &locale = QStringLiteral("en_GB"))
    {
        speaker = std::make_unique<EspeakSpeaker>(output, QString(), locale);
        speaker->available();
        // The reason changes on success and on failure alike, so the caller still has to ask
        // available(). A failed ASSERT leaves only this function, which is why callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(runEventsUntil([&] { return speaker->reason() != "The voice is getting ready."; }));
    }
    size_t samplesPlayed() const
    {
        size_t n = 0;
        for (const auto &c : output.chunks)
            n += c.size();
        return n;
    }
};

// The tests that need the installed voices: skipped, saying why, where
// espeak-ng cannot speak (in SetUp, so that the test itself does not run).
class ReadySpeakerTest : public EspeakSpeakerTest
{
protected:
    void SetUp() override
    {
        // The base class has its own set-up, which has to run as well.
        EspeakSpeakerTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeSpeaker());
        if (!speaker->available())
            GTEST_SKIP() << "espeak-ng cannot speak here: " << speaker->reason().toStdString();
    }
};
} // namespace

TEST_F(ReadySpeakerTest, SpeaksTheWordsInOrderWithAPauseBetweenThem)
{
    speaker->speak({"pancake", "", "cat"});
    ASSERT_TRUE(runEventsUntil([&] { return output.chunks.size() >= 3; }));
    ASSERT_EQ(output.chunks.size(), 3u); // word, pause, word: the empty one is skipped
    EXPECT_EQ(output.rate, 22050);
    const auto &pause = output.chunks[1];
    // The pause is given in seconds, so its length in samples depends on the rate the output was
    // given.
    EXPECT_EQ(pause.size(), size_t(EspeakSpeaker::kPauseSeconds * output.rate));
    EXPECT_TRUE(std::all_of(pause.begin(), pause.end(), [](int16_t s) { return s == 0; }));
    // "pancake" is the longer word and comes first.
    EXPECT_GT(output.chunks[0].size(), output.chunks[2].size());
    // Only the two words are kept; neither the pause nor the empty word takes a place.
    EXPECT_EQ(speaker->cachedWords(), 2);
}

TEST_F(ReadySpeakerTest, AWordHeardBeforePlaysAtOnceFromWhatWasKept)
{
    speaker->speak({"window"});
    ASSERT_TRUE(runEventsUntil([&] { return output.chunks.size() == 1; }));
    // Copied, because the chunks are cleared before the second playing.
    const std::vector<int16_t> first = output.chunks[0];
    output.chunks.clear();
    // No event runs in between: the sound must come from the cache.
    speaker->speak({"window"});
    ASSERT_EQ(output.chunks.size(), 1u);
    EXPECT_EQ(output.chunks[0], first);
    EXPECT_EQ(speaker->cachedWords(), 1);
    // The kept sound is a quarter of the played one.
    EXPECT_LE(speaker->cachedBytes(), first.size() * 2 / 4 + 1);
}

TEST_F(ReadySpeakerTest, SpeakingAgainStopsWhatWasBeingSaid)
{
    speaker->speak({"apple", "banana"});
    // Only the rise counts, as the first speak() may have stopped the output as well.
    const int stopsBefore = output.stops;
    speaker->speak({"cherry"});
    EXPECT_GT(output.stops, stopsBefore);
    // "apple" was on its way; "banana" was never asked for.
    ASSERT_TRUE(runEventsUntil([&] { return output.chunks.size() == 1; }));
    // "apple" was still finished and kept although it was not played, and "cherry" is the other;
    // "banana" would have made three.
    EXPECT_EQ(speaker->cachedWords(), 2);
}

TEST_F(ReadySpeakerTest, AnUnknownLanguageFallsBackToEnglish)
{
    // Replaces the English speaker that SetUp made.
    ASSERT_NO_FATAL_FAILURE(makeSpeaker(QStringLiteral("zz_ZZ")));
    ASSERT_TRUE(speaker->available()) << speaker->reason().toStdString();
    EXPECT_TRUE(speaker->language().startsWith("en")) << speaker->language().toStdString();
    speaker->setLanguage("de");
    ASSERT_TRUE(runEventsUntil([&] { return speaker->language() == "de"; }));
    // The language is German by now, so a return to English shows the fallback at work; starting
    // from English, a request that was simply ignored would look the same.
    speaker->setLanguage("xx-nonsense");
    ASSERT_TRUE(runEventsUntil([&] { return speaker->language().startsWith("en"); }));
    bool hasGerman = false;
    for (const SpeakerLanguage &l : speaker->languages())
        hasGerman = hasGerman || (l.code == "de" && l.name == "German");
    EXPECT_TRUE(hasGerman);
}

TEST_F(ReadySpeakerTest, TheSameWordInAnotherLanguageIsMadeAfresh)
{
    speaker->speak({"Hand"});
    ASSERT_TRUE(runEventsUntil([&] { return output.chunks.size() == 1; }));
    speaker->setLanguage("de");
    // The new language is in force only after events have run; words spoken before that could
    // still come out in English.
    ASSERT_TRUE(runEventsUntil([&] { return speaker->language() == "de"; }));
    speaker->speak({"Hand"});
    ASSERT_TRUE(runEventsUntil([&] { return output.chunks.size() == 2; }));
    // The same spelling takes two places, so a kept sound belongs to a word in one language.
    EXPECT_EQ(speaker->cachedWords(), 2);
    EXPECT_NE(output.chunks[0], output.chunks[1]);
}

TEST_F(EspeakSpeakerTest, WithoutASoundDeviceItIsUnavailableAndSaysWhyButListsItsLanguages)
{
    output.noDevice = QStringLiteral("No sound server is running.");
    EspeakSpeaker s(output, QString(), QStringLiteral("en_GB"));
    EXPECT_FALSE(s.available());
    EXPECT_EQ(s.reason(), output.noDevice);
    // Either answer will do to go on: the voices may be listed, or only the language be known.
    ASSERT_TRUE(runEventsUntil([&] { return !s.languages().isEmpty() || !s.language().isEmpty(); }));
    const QList<SpeakerLanguage> languages = s.languages();
    if (languages.isEmpty())
        GTEST_SKIP() << "espeak-ng has no voices here";
    EXPECT_TRUE(std::any_of(languages.begin(), languages.end(), [](const SpeakerLanguage &l) { return l.code == "de"; }));
    // Having voices is not enough: with no device the speaker stays unavailable even after they
    // are listed.
    EXPECT_FALSE(s.available());
}

TEST_F(ReadySpeakerTest, TheSoundServerComingBackMakesItAvailableAgain)
{
    int changes = 0;
    // Connected once the speaker is ready, so the changes on the way there are not counted.
    QObject::connect(speaker.get(), &Speaker::availabilityChanged, [&] { ++changes; });
    output.noDevice = QStringLiteral("No sound server is running.");
    emit output.changed();
    // No event runs in between, so the news has to be passed on within the emit itself, and just
    // once.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(speaker->available());
    EXPECT_EQ(speaker->reason(), output.noDevice);
    output.noDevice.clear();
    emit output.changed();
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(speaker->available());
    // The same speaker plays again; it need not be built anew when the device returns.
    speaker->speak({"cat"});
    ASSERT_TRUE(runEventsUntil([&] { return !output.chunks.empty(); }));
}

TEST_F(EspeakSpeakerTest, WithoutVoicesItBecomesUnavailableAndSaysWhy)
{
    // An empty folder as espeak-ng's data: as if espeak-ng-data were not installed.
    EspeakSpeaker s(output, QString::fromStdString(folder()));
    int changes = 0;
    QObject::connect(&s, &Speaker::availabilityChanged, [&] { ++changes; });
    // Asked for before the failure is known; the word is then dropped, as the empty chunks below
    // show.
    s.speak({"cat"});
    ASSERT_TRUE(runEventsUntil([&] { return changes > 0; }));
    EXPECT_FALSE(s.available());
    EXPECT_TRUE(s.reason().contains("espeak-ng")) << s.reason().toStdString();
    EXPECT_TRUE(output.chunks.empty());
}

TEST_F(EspeakSpeakerTest, IsGettingReadyOnlyUntilTheVoiceIsReadyOrHasFailedAndNeverWithoutASoundDevice)
{
    EspeakSpeaker ready(output, QString(), QStringLiteral("en_GB"));
    // Asked straight after construction, before any event has run.
    EXPECT_TRUE(ready.gettingReady());
    ASSERT_TRUE(runEventsUntil([&] { return !ready.gettingReady(); }));
    EXPECT_NE(ready.reason(), "The voice is getting ready.");

    EspeakSpeaker noVoices(output, QString::fromStdString(folder()));
    ASSERT_TRUE(runEventsUntil([&] { return !noVoices.gettingReady(); }));
    EXPECT_FALSE(noVoices.available());

    // An output of its own, so that the missing device does not touch the two speakers above.
    FakeAudioOutput silent;
    silent.noDevice = QStringLiteral("No sound server is running.");
    EspeakSpeaker noDevice(silent, QString(), QStringLiteral("en_GB"));
    // No waiting here: without a device the answer must be no from the start.
    EXPECT_FALSE(noDevice.gettingReady());
}
