#pragma once
#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

// The sound device, as the speaker uses it. Tests put in one that records
// what it is handed, so no test ever plays a sound or waits for a device.
class AudioOutput : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // "" when sound can be played; otherwise why not, in a sentence.
    virtual QString problem() = 0;
    // Plays 16-bit mono samples after whatever is still playing. Returns at
    // once, also while the sound server is away: the samples then wait for
    // it to come back, until the next stop().
    virtual void play(const int16_t *pcm, size_t count, int sampleRate) = 0;
    // Silence at once; what was queued is dropped. The output stays open for
    // the next play().
    virtual void stop() = 0;

signals:
    // problem() may say something else now (the sound server went or came back).
    void changed();
};

// The desktop's sound server (PulseAudio, or PipeWire's server for PulseAudio
// clients): one playback stream for the whole session, fed word after word.
// Made and used on the event loop's thread; never waits for the server.
std::unique_ptr<AudioOutput> makeSoundServerOutput();
