// The record of answers as the program reads it at start (the text that
// loadRecord hands to AnswerRecord::fromText): whatever a record file holds,
// it is read or refused with a reason, and a record read is written back as
// text that reads again to the same record.
#include "quiz/answer_record.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    QString why;
    const std::optional<AnswerRecord> record = AnswerRecord::fromText(text, &why);
    if (!record) {
        if (why.isEmpty())
            __builtin_trap(); // refused without a reason for the user
        return 0;
    }
    const QByteArray written = record->toText();
    const std::optional<AnswerRecord> again = AnswerRecord::fromText(written);
    if (!again || again->toText() != written)
        __builtin_trap(); // what was read is not kept as read
    return 0;
}
