#include "platform/speech/speech_synth.h"

#include <espeak-ng/speak_lib.h>

// Only to mark the reasons for translation: the window shows them in its language.
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {
// "de_DE.UTF-8@euro" -> "de-de": the form espeak-ng writes its languages in.
std::string normalise(const std::string &language)
{
    std::string out;
    for (char c : language) {
        if (c == '.' || c == '@')
            break;
        out += c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

struct Collector
{
    std::vector<int16_t> *pcm;
    size_t limit;
};

// espeak-ng hands the sound over in pieces; a null piece ends it. Returning 1
// stops the synthesis (a word long enough to hit the limit is no word).
int collect(short *wav, int count, espeak_EVENT *events)
{
    auto *c = static_cast<Collector *>(events ? events->user_data : nullptr);
    if (!c || !wav || count <= 0)
        return 0;
    c->pcm->insert(c->pcm->end(), wav, wav + count);
    return c->pcm->size() >= c->limit ? 1 : 0;
}
} // namespace

SpeechSynth::SpeechSynth(const std::string &dataPath)
{
    // Without DONT_EXIT a missing data folder would end the whole program.
    m_sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, dataPath.empty() ? nullptr : dataPath.c_str(),
                                     espeakINITIALIZE_DONT_EXIT);
    if (m_sampleRate <= 0) {
        m_problem = QT_TRANSLATE_NOOP("SpeechSynth", "The speech synthesiser espeak-ng could not start.");
        return;
    }
    espeak_SetSynthCallback(collect);
    espeak_SetParameter(espeakRATE, kWordsPerMinute, 0);

    // espeak-ng starts even without its data; only the voice list shows it.
    const espeak_VOICE **voices = espeak_ListVoices(nullptr);
    for (int v = 0; voices && voices[v]; ++v) {
        const espeak_VOICE *voice = voices[v];
        // Pairs of a priority byte and a language, ended by a zero byte.
        const char *p = voice->languages;
        std::string first;
        while (p && *p) {
            const int priority = static_cast<unsigned char>(*p);
            const std::string language = normalise(p + 1);
            if (first.empty())
                first = language;
            m_aliases.push_back({language, priority, first});
            p += 1 + std::strlen(p + 1) + 1;
        }
        if (first.empty())
            continue;
        const bool known = std::any_of(m_languages.begin(), m_languages.end(),
                                       [&](const VoiceLanguage &l) { return l.code == first; });
        if (!known)
            m_languages.push_back({first, voice->name ? voice->name : first});
    }
    std::sort(m_languages.begin(), m_languages.end(),
              [](const VoiceLanguage &a, const VoiceLanguage &b) { return a.name < b.name; });
    if (m_languages.empty())
        m_problem = QT_TRANSLATE_NOOP("SpeechSynth", "No espeak-ng voices are installed (the package espeak-ng-data has them).");
}

// espeak-ng is not ended: espeak-ng 1.51 cannot be ended a second time in a
// process (the second espeak_Terminate waits for ever on its helper thread),
// while starting it again without an end works. The program makes one
// synthesiser for its whole run; what the library holds goes with the process.
SpeechSynth::~SpeechSynth() = default;

std::string SpeechSynth::resolve(const std::string &wanted) const
{
    std::string code = normalise(wanted);
    while (!code.empty()) {
        for (const VoiceLanguage &l : m_languages)
            if (l.code == code)
                return code;
        // A language some voice names besides its own: the most fitting one.
        const Alias *best = nullptr;
        for (const Alias &a : m_aliases)
            if (a.language == code && (!best || a.priority < best->priority))
                best = &a;
        if (best)
            return best->voiceCode;
        // "de-ch" not installed: try "de".
        const size_t dash = code.rfind('-');
        code = dash == std::string::npos ? std::string() : code.substr(0, dash);
    }
    return std::string();
}

std::string SpeechSynth::chooseLanguage(const std::string &setting, const std::string &systemLocale) const
{
    for (const std::string &wanted : {setting, systemLocale, std::string("en")}) {
        const std::string code = resolve(wanted);
        if (!code.empty())
            return code;
    }
    return m_languages.empty() ? std::string() : m_languages.front().code;
}

bool SpeechSynth::setLanguage(const std::string &code)
{
    if (!ready() || code.empty())
        return false;
    espeak_VOICE spec{};
    spec.languages = code.c_str();
    if (espeak_SetVoiceByProperties(&spec) != EE_OK)
        return false;
    // A new voice brings its own speed.
    espeak_SetParameter(espeakRATE, kWordsPerMinute, 0);
    m_language = code;
    return true;
}

std::vector<int16_t> SpeechSynth::synthesise(const std::string &utf8)
{
    std::vector<int16_t> pcm;
    if (!ready() || m_language.empty() || utf8.empty())
        return pcm;
    Collector collector{&pcm, size_t(kMaxSeconds * m_sampleRate)};
    espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &collector);
    if (pcm.size() > collector.limit)
        pcm.resize(collector.limit);
    trimSilence(pcm, m_sampleRate / 50);
    return pcm;
}

void trimSilence(std::vector<int16_t> &pcm, int margin)
{
    // Below this a sample is inaudible hiss (-54 dB of full scale).
    constexpr int kQuiet = 64;
    const auto loud = [](int16_t s) { return std::abs(int(s)) >= kQuiet; };
    const auto first = std::find_if(pcm.begin(), pcm.end(), loud);
    if (first == pcm.end()) {
        pcm.clear();
        return;
    }
    const auto last = std::find_if(pcm.rbegin(), pcm.rend(), loud).base();
    const size_t begin = size_t(std::max<std::ptrdiff_t>(0, (first - pcm.begin()) - margin));
    const size_t end = std::min(pcm.size(), size_t(last - pcm.begin()) + size_t(margin));
    pcm = std::vector<int16_t>(pcm.begin() + std::ptrdiff_t(begin), pcm.begin() + std::ptrdiff_t(end));
}
