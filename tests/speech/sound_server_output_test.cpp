#include "platform/speech/audio_output.h"
#include "support/fake_speech.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {
// The sound output where no sound server is running: a server address that
// leads nowhere, set for this test alone. (A real server is met by
// tests/sound/speech_session.sh.)
class SoundServerOutputWithoutAServer : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        m_before = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", QByteArray("unix:") + QByteArray::fromStdString(folder()) + "/no-server");
    }
    void TearDown() override
    {
        if (m_before.isNull())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", m_before);
        TempDirTest::TearDown();
    }

private:
    QByteArray m_before;
};

TEST_F(SoundServerOutputWithoutAServer, SaysWhyWithoutEverWaitingAndKeepsLookingForOne)
{
    const std::unique_ptr<AudioOutput> output = makeSoundServerOutput();
    int changes = 0;
    QObject::connect(output.get(), &AudioOutput::changed, [&] { ++changes; });
    const std::vector<int16_t> word(22050, 1000);
    QElapsedTimer t;
    t.start();
    output->problem();
    for (int k = 0; k < 50; ++k) {
        output->play(word.data(), word.size(), 22050);
        output->stop();
    }
    // Without a server nothing blocks: the 50 words are handed over at once.
    EXPECT_LT(t.elapsed(), 1000);
    ASSERT_TRUE(runEventsUntil([&] { return changes > 0; }));
    EXPECT_TRUE(output->problem().contains("sound server")) << output->problem().toStdString();
    // Still none after the retries: said once, not again at every retry.
    runEventsUntil([] { return false; }, 0.8);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(output->problem().isEmpty());
}
} // namespace
