#include "quiz/quiz.h"

#include <QFile>
#include <algorithm>

namespace {
const std::string kBom = "\xEF\xBB\xBF";

// A value cut at the byte limit can end inside a multi-byte character; those
// few bytes are dropped so that the cut alone never makes a UTF-8 file look
// like Windows-1252.
void dropCutSequence(std::string &raw)
{
    size_t i = raw.size();
    int continuation = 0;
    while (i > 0 && continuation < 3 && (static_cast<unsigned char>(raw[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++continuation;
    }
    if (i == 0)
        return;
    const unsigned char lead = static_cast<unsigned char>(raw[i - 1]);
    const int needed = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (needed > continuation)
        raw.resize(i - 1);
}

void dropLeadingBlanks(std::string &raw)
{
    const size_t first = raw.find_first_not_of(" \t");
    raw.erase(0, first == std::string::npos ? raw.size() : first);
}
} // namespace

// Slots 0 and 1 from the start (a question drawn from no list reads slot 1);
// the rest grow with the longest list read, up to kMaxWords.
Quiz::Quiz() : words(2) {}

int Quiz::fontSize() const { return wordFontSize(longestword); }

WordListRead Quiz::readWordList(const QString &path)
{
    ListReader reader;
    const FileStatus status = reader.open(QFile::encodeName(path).toStdString());
    if (status != FileStatus::Ok) {
        WordListRead result;
        result.status = status;
        return result;
    }
    const WordListRead read = readWordList(reader);
    if (read.status == FileStatus::Ok)
        review.openList(path, words, numofwords);
    return read;
}

WordListRead Quiz::readWordList(ListReader &reader)
{
    WordListRead result;
    std::vector<std::u32string> values;
    std::u32string decoded;
    bool utf8 = true;
    while (!reader.atEnd() && values.size() < size_t(kMaxWords)) {
        // The first value may carry the byte-order mark, which must not take
        // room from the value itself.
        const size_t limit = kMaxWordBytes + (values.empty() ? kBom.size() : 0);
        std::string raw = reader.next(limit);
        bool cut = raw.size() == limit;
        if (values.empty() && raw.compare(0, kBom.size(), kBom) == 0) {
            raw.erase(0, kBom.size());
            dropLeadingBlanks(raw);
            // A file holding nothing but the mark is an empty file.
            if (raw.empty() && reader.atEnd())
                break;
        }
        if (raw.size() > kMaxWordBytes) {
            raw.resize(kMaxWordBytes);
            cut = true;
        }
        if (cut || raw.size() == kMaxWordBytes)
            dropCutSequence(raw);
        if (utf8 && !decodeUtf8(raw, decoded)) {
            // The file is not UTF-8 after all. Every value so far was valid
            // UTF-8, whose encoding is unique, so its bytes come back exactly.
            utf8 = false;
            for (auto &v : values)
                v = decodeWindows1252(encodeUtf8(v));
        }
        values.push_back(utf8 ? decoded : decodeWindows1252(raw));
    }
    result.cutAtLimit = !reader.atEnd();
    if (reader.failed()) {
        result.status = FileStatus::Failed;
        return result;
    }
    result.count = int(values.size());
    result.windows1252 = !utf8;

    longestword = 0;
    if (words.size() < values.size() + 1)
        words.resize(values.size() + 1);
    for (size_t i = 0; i < values.size(); ++i) {
        longestword = std::max(longestword, int(values[i].size()));
        words[i + 1] = std::move(values[i]);
    }
    numofwords = result.count;
    return result;
}
