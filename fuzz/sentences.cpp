// The sentences kept beside a word list, as the program reads them when the
// list is read: a line a word, its sentence after a tab.
#include "quiz/sentences.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Sentences sentences;
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const int count = sentences.readText(text);
    if (count < 0 || count > text.count('\n') + 1)
        __builtin_trap();
    // What a question does next: looks up its word, which may be any value
    // of a list, and says the sentence found.
    const QString first = QString::fromUtf8(text.left(text.indexOf('\t')));
    for (const QString &word : {first, first.toUpper(), QString(), QStringLiteral("banana")}) {
        const QString sentence = sentences.sentenceFor(word);
        if (sentence.size() > Sentences::kMaxSentenceChars)
            __builtin_trap();
    }
    return 0;
}
