#include "platform/speech/adpcm.h"
#include "platform/speech/speech_synth.h"
#include "support/temp_dir.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <gtest/gtest.h>

namespace {
double seconds(const std::vector<int16_t> &pcm, int rate) { return double(pcm.size()) / rate; }

double rms(const std::vector<int16_t> &pcm)
{
    double sum = 0;
    for (int16_t s : pcm)
        sum += double(s) * s;
    return pcm.empty() ? 0 : std::sqrt(sum / double(pcm.size()));
}

// espeak-ng keeps one state for the process: one synthesiser for all these tests.
class SpeechSynthTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { synth = new SpeechSynth; }
    static void TearDownTestSuite()
    {
        delete synth;
        synth = nullptr;
    }
    void SetUp() override
    {
        if (!synth->ready())
            GTEST_SKIP() << "espeak-ng cannot speak here: " << synth->problem();
    }
    static SpeechSynth *synth;
};
SpeechSynth *SpeechSynthTest::synth = nullptr;
} // namespace

TEST_F(SpeechSynthTest, AWordBecomesANonSilentSoundOfAPlausibleLength)
{
    const struct
    {
        const char *language;
        const char *word;
    } cases[] = {{"en", "elephant"}, {"en", "cat"}, {"de", "Straße"}, {"de", "Brücke"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.word);
        ASSERT_TRUE(synth->setLanguage(synth->resolve(c.language)));
        const std::vector<int16_t> pcm = synth->synthesise(c.word);
        EXPECT_GE(seconds(pcm, synth->sampleRate()), 0.2);
        EXPECT_LE(seconds(pcm, synth->sampleRate()), 3.0);
        // Speech, not hiss: well above -40 dB of full scale.
        EXPECT_GT(rms(pcm), 300);
    }
}

TEST_F(SpeechSynthTest, TheGermanVoiceSpeaksGermanLettersAsGermanDoes)
{
    // "ü" and "ß" are sounds of their own to the German voice; the English
    // one spells them out or drops them, and the sound differs.
    ASSERT_TRUE(synth->setLanguage(synth->resolve("de")));
    const std::vector<int16_t> german = synth->synthesise("Grüße");
    ASSERT_TRUE(synth->setLanguage(synth->resolve("en")));
    const std::vector<int16_t> english = synth->synthesise("Grüße");
    EXPECT_NE(german, english);
    EXPECT_EQ(synth->resolve("de"), "de");
}

TEST_F(SpeechSynthTest, LanguagesResolveToAnInstalledVoiceOrFallBackToEnglish)
{
    const struct
    {
        const char *setting;
        const char *locale;
        const char *expectedPrefix;
    } cases[] = {
        {"de", "en_GB", "de"},          // the setting first
        {"", "de_DE.UTF-8", "de"},      // no setting: the system's language
        {"", "de_CH", "de"},            // a region without a voice: its language
        {"xx-unknown", "zz_ZZ", "en"},  // nothing known: English
        {"", "C", "en"},                // the plain C locale: English
        {"!!", "", "en"},               // nonsense: English
        {"en", "", "en"},               // "en" is spoken by a voice that names it
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " / " + c.locale);
        const std::string chosen = synth->chooseLanguage(c.setting, c.locale);
        EXPECT_EQ(chosen.rfind(c.expectedPrefix, 0), 0u) << chosen;
        EXPECT_TRUE(synth->setLanguage(chosen));
    }
}

TEST_F(SpeechSynthTest, TheInstalledLanguagesAreListedOnceEachWithTheirVoicesNames)
{
    const auto &languages = synth->languages();
    ASSERT_FALSE(languages.empty());
    std::set<std::string> codes;
    for (const VoiceLanguage &l : languages) {
        EXPECT_TRUE(codes.insert(l.code).second) << l.code;
        EXPECT_FALSE(l.name.empty());
    }
    EXPECT_TRUE(codes.count("de"));
}

TEST_F(SpeechSynthTest, NothingToSayMakesNoSound)
{
    ASSERT_TRUE(synth->setLanguage(synth->resolve("en")));
    EXPECT_TRUE(synth->synthesise("").empty());
    EXPECT_TRUE(synth->synthesise("   ").size() < size_t(synth->sampleRate() / 10));
}

class SpeechSynthWithoutData : public TempDirTest
{
};

TEST_F(SpeechSynthWithoutData, ItSaysWhyItCannotSpeakInsteadOfEndingTheProgram)
{
    SpeechSynth synth(folder());
    EXPECT_FALSE(synth.ready());
    EXPECT_NE(synth.problem().find("espeak-ng"), std::string::npos);
    EXPECT_FALSE(synth.setLanguage("en"));
    EXPECT_TRUE(synth.synthesise("cat").empty());
}

TEST(TrimSilence, KeepsTheSoundAndAShortMarginOnly)
{
    std::vector<int16_t> pcm(1000, 0);
    for (int k = 400; k < 600; ++k)
        pcm[size_t(k)] = 5000;
    trimSilence(pcm, 10);
    EXPECT_EQ(pcm.size(), 220u);
    EXPECT_EQ(pcm[10], 5000);
    std::vector<int16_t> quiet(500, 20);
    trimSilence(quiet, 10);
    EXPECT_TRUE(quiet.empty());
}

TEST(Adpcm, ASoundComesBackCloseToWhatWentInInAQuarterOfTheBytes)
{
    // A vowel-like mixture of tones with a rising and falling loudness.
    std::vector<int16_t> pcm(22050);
    for (size_t k = 0; k < pcm.size(); ++k) {
        const double t = double(k) / 22050, envelope = std::sin(M_PI * t);
        pcm[k] = int16_t(envelope * (9000 * std::sin(2 * M_PI * 220 * t) + 4000 * std::sin(2 * M_PI * 660 * t) +
                                     2000 * std::sin(2 * M_PI * 1870 * t)));
    }
    pcm.push_back(32767); // an odd count and a sample at full scale
    const AdpcmSound sound = encodeAdpcm(pcm.data(), pcm.size());
    EXPECT_EQ(sound.nibbles.size(), (pcm.size() + 1) / 2);
    const std::vector<int16_t> back = decodeAdpcm(sound);
    ASSERT_EQ(back.size(), pcm.size());
    double signal = 0, noise = 0;
    for (size_t k = 0; k < pcm.size(); ++k) {
        signal += double(pcm[k]) * pcm[k];
        noise += double(pcm[k] - back[k]) * (pcm[k] - back[k]);
    }
    // 4-bit ADPCM keeps speech some 20 dB or more above its own noise.
    EXPECT_GT(10 * std::log10(signal / noise), 20);
    EXPECT_TRUE(decodeAdpcm(encodeAdpcm(nullptr, 0)).empty());
}
