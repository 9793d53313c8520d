#pragma once
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

// The sound device, as the speaker uses it. Tests put in one that records
// what it is handed, so no test ever plays a sound or waits for a device.
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;
    // "" when sound can be played; otherwise why not, in a sentence.
    virtual QString problem() = 0;
    // Plays 16-bit mono samples after whatever is still playing. Returns at once.
    virtual void play(const int16_t *pcm, size_t count, int sampleRate) = 0;
    // Silence at once; what was queued is dropped.
    virtual void stop() = 0;
};

// The default sound output of the desktop, through Qt Multimedia. Made and
// used on the event loop's thread; the sound plays from the event loop.
std::unique_ptr<AudioOutput> makeQtAudioOutput();
