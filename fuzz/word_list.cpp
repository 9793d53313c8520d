// The word list as "Change Word List" reads it: values split at commas and
// line ends, UTF-8 or else Windows-1252, cut at the value and count limits.
#include "quiz/quiz.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ListReader reader;
    reader.openText(std::string(reinterpret_cast<const char *>(data), size));
    static Quiz quiz; // one quiz for the run, as the program keeps one
    const WordListRead read = quiz.readWordList(reader);
    if (read.status == FileStatus::Ok) {
        // What the program does with the words next: their length sets the
        // font, and every word must come back as UTF-8 for the screen.
        if (read.count < 0 || read.count > Quiz::kMaxWords || quiz.longestword > int(Quiz::kMaxWordBytes))
            __builtin_trap();
        for (int i = 1; i <= read.count; ++i)
            (void)encodeUtf8(quiz.words[size_t(i)]);
    }
    return 0;
}
