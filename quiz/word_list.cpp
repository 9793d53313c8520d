#include "quiz/quiz.h"

#include "quiz/kvtml.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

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

// Signatures at the very start of files that are not word lists. Each of
// these formats begins at byte 0, so the first value holds the signature.
NotText signatureOf(const std::string &first)
{
    static const std::string binary[] = {
        std::string("\x7F" "ELF"),              // a program
        std::string("PK\x03\x04", 4),          // ZIP: also .docx, .xlsx, .odt, .epub
        std::string("PK\x05\x06", 4),          // an empty ZIP
        std::string("%PDF-"),
        std::string("\x89PNG"),
        std::string("\xFF\xD8\xFF"),           // JPEG
        std::string("GIF87a"),
        std::string("GIF89a"),
        std::string("\xD0\xCF\x11\xE0"),       // Word, Excel and PowerPoint 97 to 2003
        std::string("{\\rtf"),                   // rich text: a word processor's document
    };
    for (const std::string &s : binary)
        if (first.compare(0, s.size(), s) == 0)
            return NotText::Binary;
    if (first.compare(0, 2, "\xFF\xFE") == 0 || first.compare(0, 2, "\xFE\xFF") == 0)
        return NotText::Utf16;
    return NotText::No;
}

// Control bytes no typed list holds. A tab, a vertical tab and a form feed
// are blanks to an editor, and an old DOS file may end with Ctrl-Z.
bool holdsControlByte(const std::string &raw)
{
    for (const char ch : raw) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if ((b < 0x20 && b != '\t' && b != '\v' && b != '\f' && b != 0x1A) || b == 0x7F)
            return true;
    }
    return false;
}

// Up to `limit` bytes of an open file (limit + 1 tells a file over it).
QByteArray readUpTo(int fd, qint64 limit)
{
    QByteArray bytes;
    constexpr qint64 kChunk = 64 * 1024;
    while (bytes.size() <= limit) {
        const qsizetype had = bytes.size();
        bytes.resize(had + qsizetype(std::min(kChunk, limit + 1 - had)));
        const ssize_t n = ::read(fd, bytes.data() + had, size_t(bytes.size() - had));
        bytes.resize(had + std::max<qsizetype>(n, 0));
        if (n <= 0)
            break;
    }
    return bytes;
}

// Whether the file is a KVTML list: by its name, or, whatever its name, by
// beginning as XML does (no list of words begins "<?xml").
bool isKvtml(const QString &path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("kvtml"), Qt::CaseInsensitive) == 0)
        return true;
    const RegularFile f = openRegularFile(QFile::encodeName(path).toStdString());
    if (f.fd < 0)
        return false;
    const QByteArray start = readUpTo(f.fd, 255);
    ::close(f.fd);
    return Kvtml::looksLikeXml(start);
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
    if (isKvtml(path))
        return readKvtmlList(path);
    ListReader reader;
    const FileStatus status = reader.open(QFile::encodeName(path).toStdString());
    if (status != FileStatus::Ok) {
        WordListRead result;
        result.status = status;
        return result;
    }
    const WordListRead read = readWordList(reader);
    if (read.status == FileStatus::Ok) {
        review.openList(path, words, numofwords);
        sentences.readWhenAskedFor(path);
    }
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
        NotText notText = values.empty() ? signatureOf(raw) : NotText::No;
        if (notText == NotText::No && holdsControlByte(raw))
            notText = NotText::Binary;
        if (notText != NotText::No) {
            result.status = FileStatus::Failed;
            result.notText = notText;
            return result;
        }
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
    storeWords(std::move(values));
    return result;
}

void Quiz::storeWords(std::vector<std::u32string> &&values)
{
    longestword = 0;
    if (words.size() < values.size() + 1)
        words.resize(values.size() + 1);
    for (size_t i = 0; i < values.size(); ++i) {
        longestword = std::max(longestword, int(values[i].size()));
        words[i + 1] = std::move(values[i]);
    }
    numofwords = int(values.size());
    listLanguage.clear();
}

WordListRead Quiz::readKvtmlList(const QString &path)
{
    WordListRead result;
    const RegularFile f = openRegularFile(QFile::encodeName(path).toStdString());
    if (f.fd < 0) {
        result.status = f.error == ENOENT ? FileStatus::Missing : FileStatus::Failed;
        return result;
    }
    // A file over the limit is refused from its size alone, unread; one
    // that grows while it is read is cut one byte over, and refused too.
    KvtmlList list;
    if (f.kind.st_size > Kvtml::kMaxBytes)
        list.fault = KvtmlList::Fault::TooBig;
    else
        list = Kvtml::read(readUpTo(f.fd, Kvtml::kMaxBytes), kMaxWords, kMaxWordBytes);
    ::close(f.fd);
    if (list.fault != KvtmlList::Fault::None) {
        result.status = FileStatus::Failed;
        result.notText = NotText::Kvtml;
        return result;
    }
    result.count = int(list.words.size());
    result.cutAtLimit = list.cutAtLimit;
    storeWords(std::move(list.words));
    // "en_GB", "sr@latin", "pt-BR": the language, as the voice is chosen by it.
    const QString language = list.locale.section(QRegularExpression(QStringLiteral("[_@.-]")), 0, 0).toLower();
    if (QRegularExpression(QStringLiteral("^[a-z]{2,3}$")).match(language).hasMatch())
        listLanguage = language;
    review.openList(path, words, numofwords);
    sentences.take(list.sentences);
    return result;
}
