#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One voice language that espeak-ng has installed: its code ("de", "en-us")
// and the voice's name ("German", "English (America)").
struct VoiceLanguage
{
    std::string code;
    std::string name;
};

// The speech synthesiser: espeak-ng turning a word into 16-bit mono PCM in
// this process, without a speech daemon and without playing anything.
//
// espeak-ng keeps its state in the library, for the whole process: make one
// of these at a time, and call it from one thread at a time. Making a new one
// starts espeak-ng again from scratch (with another data folder, say).
class SpeechSynth
{
public:
    // dataPath: the folder of espeak-ng's data; "" for the installed one.
    explicit SpeechSynth(const std::string &dataPath = std::string());
    ~SpeechSynth();
    SpeechSynth(const SpeechSynth &) = delete;
    SpeechSynth &operator=(const SpeechSynth &) = delete;

    // Whether words can be spoken; when not, problem() says why in a sentence.
    bool ready() const { return m_problem.empty(); }
    const std::string &problem() const { return m_problem; }

    // The installed voices' languages, one per voice, sorted by name.
    const std::vector<VoiceLanguage> &languages() const { return m_languages; }

    // The installed language that speaks `wanted` ("de_DE", "de-de", "DE" and
    // "de" all find "de"; "en" finds the voice that names it first), or "".
    std::string resolve(const std::string &wanted) const;
    // The language to speak in: the setting when installed, else the system
    // locale's language, else English, else the first installed voice.
    std::string chooseLanguage(const std::string &setting, const std::string &systemLocale) const;

    // Speaks from now on in that installed language (chooseLanguage's
    // answer); false when it cannot.
    bool setLanguage(const std::string &code);
    const std::string &language() const { return m_language; }

    // The word's sound at sampleRate() samples a second, without the silence
    // around it; empty when nothing could be made. At most kMaxSeconds long.
    std::vector<int16_t> synthesise(const std::string &utf8);
    int sampleRate() const { return m_sampleRate; }

    static constexpr double kMaxSeconds = 10;
    // Words are spoken a little slower than espeak-ng's 175 words a minute:
    // they are read by children.
    static constexpr int kWordsPerMinute = 150;

private:
    std::string m_problem;
    std::vector<VoiceLanguage> m_languages;
    // Every language each voice names, with its priority (smaller first).
    struct Alias
    {
        std::string language;
        int priority;
        std::string voiceCode;
    };
    std::vector<Alias> m_aliases;
    std::string m_language;
    int m_sampleRate = 0;
};

// Removes the near-silence before and after the sound, keeping a short
// margin (in samples) so that the first and last sounds are not clipped.
void trimSilence(std::vector<int16_t> &pcm, int margin);
