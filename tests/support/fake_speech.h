#pragma once
#include "platform/speech/audio_output.h"
#include "platform/speech/speaker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <vector>

// A sound device that only records what it is handed: no test plays a sound.
class FakeAudioOutput : public AudioOutput
{
public:
    QString problem() override { return noDevice; }
    void play(const int16_t *pcm, size_t count, int sampleRate) override
    {
        if (onPlay)
            onPlay();
        chunks.emplace_back(pcm, pcm + count);
        rate = sampleRate;
    }
    void stop() override { ++stops; }

    QString noDevice;                  // what problem() says; "" a device that plays
    std::vector<std::vector<int16_t>> chunks;
    int rate = 0;
    int stops = 0;
    std::function<void()> onPlay;
};

// A speaker that records what it is asked to say.
class FakeSpeaker : public Speaker
{
public:
    void speak(const QStringList &words) override { spoken.push_back(words); }
    void stop() override { ++stops; }
    bool available() override { return why.isEmpty(); }
    bool gettingReady() override { return startingUp; }
    QString reason() override { return why; }
    QList<SpeakerLanguage> languages() override { return installed; }
    QString language() override { return chosen.isEmpty() ? QStringLiteral("en") : chosen; }
    void setLanguage(const QString &code) override { chosen = code; }

    std::vector<QStringList> spoken;
    int stops = 0;
    QString why; // "" available
    bool startingUp = false; // with `why`: the voice is still being made ready
    QString chosen;
    QList<SpeakerLanguage> installed{{QStringLiteral("de"), QStringLiteral("German")},
                                     {QStringLiteral("en-gb"), QStringLiteral("English (Great Britain)")}};
};

// Runs the event loop until `done` holds or `seconds` of real time have
// passed (a fault, not a pace): for work that another thread finishes.
inline bool runEventsUntil(const std::function<bool()> &done, double seconds = 20)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}
