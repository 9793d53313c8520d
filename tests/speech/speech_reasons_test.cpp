/*
 * Checks that a speaker which cannot speak gives its reason in German once that translation is
 * installed. The fixture puts the translator and a dead sound server address in place around the
 * test, and the test goes through a table of causes. For each one it builds a speaker, asks it to
 * get ready and runs the event loop until the reason is one of the accepted texts.
 */
#include "platform/speech/audio_output.h"
#include "platform/speech/espeak_speaker.h"
#include "platform/speech/on_demand_speaker.h"
#include "platform/speech/speech_module.h"
#include "support/fake_speech.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The program's German translation installed, and a sound server address
// that leads nowhere, for this test alone.
class SpeechReasonsInGerman : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // A failed load ends the set-up here and the test body is not run, so untranslated reasons
        // are never compared with the German ones.
        ASSERT_TRUE(m_german.load(QStringLiteral(QUILLMERE_BIN_DIR "/translations/quillmere_de.qm")));
        QCoreApplication::installTranslator(&m_german);
        m_server = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", QByteArray("unix:") + QByteArray::fromStdString(folder()) + "/no-server");
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&m_german);
        // A null value means the variable was not set at all; one that was set but empty is not
        // null and is put back as empty.
        if (m_server.isNull())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", m_server);
        TempDirTest::TearDown();
    }

    // Reports no problem of its own, so the missing data is what the first case is left to tell.
    // As a member it outlives the speakers built on it.
    FakeAudioOutput silent;

private:
    QTranslator m_german;
    QByteArray m_server;
};
} // namespace

TEST_F(SpeechReasonsInGerman, TheSpeakerButtonsReasonsAreInTheProgramsLanguage)
{
    const std::string empty = folder();
    const struct
    {
        const char *why;
        std::function<std::unique_ptr<Speaker>()> make;
        QStringList reasons; // in German; espeak-ng tells a missing data folder in either way
    } cases[] = {
        {"espeak-ng has no data",
         [&] { return std::make_unique<EspeakSpeaker>(silent, QString::fromStdString(empty)); },
         {"Die Sprachausgabe espeak-ng konnte nicht starten.",
          "Es sind keine Stimmen für espeak-ng installiert (sie sind im Paket espeak-ng-data)."}},
        {"no sound server", [] { return std::make_unique<EspeakSpeaker>(makeSoundServerOutput()); },
         {"Es läuft kein Tonserver (PipeWire oder PulseAudio)."}},
        {"no speech module",
         [&] {
             return std::make_unique<OnDemandSpeaker>([&](QString &why) {
                 return loadSpeechModule({QString::fromStdString(empty)}, why);
             });
         },
         {"Vorlesen geht nicht: Der Sprachteil des Programms ist nicht installiert."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        std::unique_ptr<Speaker> speaker = c.make();
        speaker->getReady();
        // The reason may come only after events have run, so it is asked for again until it fits
        // or 20 seconds have passed.
        EXPECT_TRUE(runEventsUntil([&] { return c.reasons.contains(speaker->reason()); }))
            << speaker->reason().toStdString();
    }
}
