#pragma once
#include "platform/speech/adpcm.h"
#include "platform/speech/speaker.h"

#include <QHash>
#include <QThread>
#include <deque>
#include <memory>

class AudioOutput;
class SpeechSynth;

// Speech made by espeak-ng in this process and played through an AudioOutput.
//
// The synthesiser starts at the first question asked of the speaker and
// runs on a thread of its own, so nothing on screen waits for a word to be
// made. Each word's sound, once made, is kept (compact, see adpcm.h) for the
// rest of the session: a word heard again plays at once. It is available
// while the voice is ready and the output can play; the output going and
// coming back (the sound server restarted) is told as availabilityChanged().
class EspeakSpeaker final : public Speaker
{
    Q_OBJECT
public:
    // dataPath: espeak-ng's data folder, "" for the installed one.
    // systemLocale: the locale whose language is spoken when none is set ("de_DE").
    EspeakSpeaker(AudioOutput &output, const QString &dataPath = QString(),
                  const QString &systemLocale = QString(), QObject *parent = nullptr);
    // The same, playing through an output of its own.
    explicit EspeakSpeaker(std::unique_ptr<AudioOutput> output, QObject *parent = nullptr);
    ~EspeakSpeaker() override;

    void speak(const QStringList &words) override;
    void stop() override;
    bool available() override;
    QString reason() override;
    bool gettingReady() override;
    void getReady() override { start(); }
    QList<SpeakerLanguage> languages() override;
    QString language() override;
    void setLanguage(const QString &code) override;

    // Words whose sound is kept, and the bytes their sounds take.
    int cachedWords() const { return int(m_cache.size()); }
    size_t cachedBytes() const { return m_cachedBytes; }

    // The pause between two words of one speak(), in seconds.
    static constexpr double kPauseSeconds = 0.35;

private:
    enum class State { NotStarted, Starting, Ready, Failed };
    void start();
    // Plays the words in front of the queue whose sound is ready; asks the
    // synthesiser for the first that is not.
    void playReady();
    void received(const QString &key, const AdpcmSound &sound);
    QString key(const QString &word) const { return m_language + QLatin1Char('\n') + word; }

    std::unique_ptr<AudioOutput> m_ownOutput; // the output when it is the speaker's own: gone after the rest
    AudioOutput &m_output;
    QString m_dataPath;
    QString m_systemLocale;
    QString m_wanted; // the language the settings ask for; "" the system's
    QString m_language;
    QString m_problem;
    QList<SpeakerLanguage> m_languages;
    State m_state = State::NotStarted;
    int m_sampleRate = 0;

    QHash<QString, AdpcmSound> m_cache;
    size_t m_cachedBytes = 0;
    std::deque<QString> m_queue;   // keys still to be played, in order
    QHash<QString, bool> m_asked;  // keys handed to the synthesiser and not back yet
    bool m_firstOfSpeech = true;   // no pause before the first word

    QThread m_thread;
    QObject *m_worker = nullptr; // lives in m_thread; what runs there runs in its name
    std::unique_ptr<SpeechSynth> m_synth; // touched only on m_thread while it runs
};
