// A child's answer journal as the program reads it (any bytes a person, an
// editor or a crash may leave): every line is read or passed over and
// counted, never more lines than the text has, and each line read writes
// back as a line that reads again to the same line.
#include "quiz/journal_file.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    JournalRead read;
    readJournalText(text, read);
    if (qsizetype(read.entries.size()) + read.unreadable > text.count('\n') + 1)
        __builtin_trap(); // more lines than there are
    for (const JournalEntry &e : read.entries) {
        const QByteArray line = e.toLine();
        if (line.count('\n') != 1 || !line.endsWith('\n'))
            __builtin_trap(); // a line that would break the journal
        const auto again = JournalEntry::fromLine(QByteArrayView(line).chopped(1));
        if (!again || again->toLine() != line)
            __builtin_trap(); // what was read is not kept as read
    }
    return 0;
}
