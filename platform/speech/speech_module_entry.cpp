// The speech module's one entry: the program opens quillmere-speech.so the
// first time it needs speech and asks it for a speaker here.
#include "platform/speech/audio_output.h"
#include "platform/speech/espeak_speaker.h"
#include "platform/speech/speech_module.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT Speaker *quillmere_make_speaker(int interfaceVersion)
{
    if (interfaceVersion != kSpeechModuleInterface)
        return nullptr;
    return new EspeakSpeaker(makeSoundServerOutput());
}

static_assert(std::is_same_v<decltype(&quillmere_make_speaker), SpeechModuleEntry>,
              "the entry is what the program calls");
