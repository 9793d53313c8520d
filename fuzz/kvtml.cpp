// A KVTML list (KHangMan's, Parley's) as the program reads it when one is
// chosen as the word list: XML read with limits, entities refused.
#include "quiz/kvtml.h"
#include "quiz/quiz.h"
#include "quiz/sentences.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const KvtmlList list = Kvtml::read(bytes, Quiz::kMaxWords, Quiz::kMaxWordBytes);
    if (list.fault != KvtmlList::Fault::None && (!list.words.empty() || !list.sentences.isEmpty()))
        __builtin_trap();
    if (int(list.words.size()) > Quiz::kMaxWords)
        __builtin_trap();
    // What the program does next: every word goes on screen as UTF-8 and
    // its sentence is said.
    for (const std::u32string &w : list.words)
        if (w.empty() || encodeUtf8(w).size() > Quiz::kMaxWordBytes)
            __builtin_trap();
    for (auto it = list.sentences.constBegin(); it != list.sentences.constEnd(); ++it)
        if (it.value().size() > Sentences::kMaxSentenceChars || it.value().isEmpty())
            __builtin_trap();
    return 0;
}
