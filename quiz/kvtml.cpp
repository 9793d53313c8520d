#include "quiz/kvtml.h"

#include "quiz/quiz.h"
#include "quiz/sentences.h"

#include <QStringList>
#include <algorithm>
#include <QXmlStreamReader>

namespace {
// A text element's content beyond this is no word and no sentence: the
// rest is not kept, so one huge element costs no memory.
constexpr qsizetype kMaxTextChars = 4096;

bool controlByte(char ch)
{
    const unsigned char b = static_cast<unsigned char>(ch);
    return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
}

// The word as the list holds it: its blanks made single, cut (at a whole
// character) to the list's longest.
std::u32string listWord(const QString &text, size_t maxBytes)
{
    QString word = text.simplified();
    while (size_t(word.toUtf8().size()) > maxBytes) {
        word.chop(1);
        if (!word.isEmpty() && word.back().isHighSurrogate())
            word.chop(1);
    }
    return word.toStdU32String();
}

// A hint is said as a sentence only when it is one: a few words ending as a
// sentence ends. KHangMan's hints are mostly descriptions ("Sea mammal"),
// which said after the word would not be a sentence at all.
bool isSentence(const QString &text)
{
    static const QString ends = QStringLiteral(".!?\u2026");
    QString s = text;
    while (!s.isEmpty() && (s.back() == u'"' || s.back() == u'\u201D' || s.back() == u'\u201C' || s.back() == u')'))
        s.chop(1);
    return !s.isEmpty() && ends.contains(s.back()) && s.count(u' ') >= 2 && !s.endsWith(QLatin1String("etc."));
}

// The length of the well-formed UTF-8 sequence at `i`, or 0.
int utf8SequenceAt(const QByteArray &bytes, qsizetype i)
{
    const auto at = [&bytes](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return 1;
    const int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k)
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
    const unsigned char second = at(i + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0; // overlong, a surrogate, or beyond U+10FFFF
    return length;
}

// A file says it is UTF-8, and some lists are, but for a word or two typed
// in Latin-1 ("bj\xF6rn" among UTF-8 lines): each sequence that is not UTF-8
// is read as Windows-1252, as a plain list that is not UTF-8 is.
QString decodeText(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype run = 0; // start of the UTF-8 not yet decoded
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int n = utf8SequenceAt(bytes, i);
        if (n > 0) {
            i += n;
            continue;
        }
        text += QString::fromUtf8(bytes.constData() + run, i - run);
        text += QString::fromStdU32String(decodeWindows1252(std::string(1, bytes[i])));
        run = ++i;
    }
    text += QString::fromUtf8(bytes.constData() + run, i - run);
    return text;
}

// One entry as it is read: the texts of its first language.
struct Entry
{
    QString text, comment, example;
    bool seen = false; // the entry had a translation in that language
};
} // namespace

bool Kvtml::looksLikeXml(const QByteArray &start)
{
    QByteArray s = start;
    if (s.startsWith("\xEF\xBB\xBF"))
        s.remove(0, 3);
    s = s.trimmed();
    return s.startsWith("<?xml") || s.startsWith("<!DOCTYPE") || s.startsWith("<kvtml");
}

KvtmlList Kvtml::read(const QByteArray &bytes, int maxWords, size_t maxWordBytes)
{
    KvtmlList out;
    if (bytes.size() > kMaxBytes) {
        out.fault = KvtmlList::Fault::TooBig;
        return out;
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
        std::any_of(bytes.cbegin(), bytes.cend(), controlByte)) {
        out.fault = KvtmlList::Fault::Binary;
        return out;
    }

    // No list declares entities: whatever declares one is refused before a
    // parser sees it, so none is ever expanded, nor even read.
    if (bytes.contains("<!ENTITY")) {
        out.fault = KvtmlList::Fault::Entities;
        return out;
    }

    QXmlStreamReader xml(decodeText(bytes));
    // And should a declaration get past that, its document type is refused
    // at once below, and nothing of it is expanded.
    xml.setEntityExpansionLimit(0);
    QStringList path;          // the open elements, the document's first
    QString firstLanguage;     // the id of the first <identifier>
    bool identifierSeen = false;
    bool inFirstIdentifier = false;
    bool translationTaken = false; // of the entry being read
    bool inTakenTranslation = false;
    Entry entry;
    QString *capture = nullptr; // the text being gathered
    auto fail = [&out](KvtmlList::Fault fault) {
        out = KvtmlList();
        out.fault = fault;
        return out;
    };
    auto addEntry = [&] {
        if (!entry.seen)
            return;
        const std::u32string word = listWord(entry.text, maxWordBytes);
        if (word.empty())
            return;
        if (int(out.words.size()) >= maxWords) {
            out.cutAtLimit = true;
            return;
        }
        out.words.push_back(word);
        const QString key = QString::fromStdU32String(word);
        QString sentence = entry.example.simplified();
        if (sentence.isEmpty() && isSentence(entry.comment.simplified()))
            sentence = entry.comment.simplified();
        if (!sentence.isEmpty() && sentence.size() <= Sentences::kMaxSentenceChars && !out.sentences.contains(key))
            out.sentences.insert(key, sentence);
    };

    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (!xml.entityDeclarations().isEmpty() ||
                xml.text().contains(QLatin1String("<!ENTITY")))
                return fail(KvtmlList::Fault::Entities);
            break;
        case QXmlStreamReader::StartElement: {
            if (path.size() >= kMaxDepth)
                return fail(KvtmlList::Fault::TooDeep);
            const QString name = xml.name().toString();
            if (path.isEmpty() && name != QLatin1String("kvtml"))
                return fail(KvtmlList::Fault::NotKvtml);
            path << name;
            const qsizetype depth = path.size();
            const QString parent = depth >= 2 ? path[depth - 2] : QString();
            if (depth == 3 && name == QLatin1String("identifier") && parent == QLatin1String("identifiers")) {
                inFirstIdentifier = !identifierSeen;
                if (!identifierSeen)
                    firstLanguage = xml.attributes().value(QLatin1String("id")).toString();
                identifierSeen = true;
            } else if (depth == 4 && name == QLatin1String("locale") && inFirstIdentifier) {
                capture = &out.locale;
            } else if ((depth == 3 && name == QLatin1String("entry") && parent == QLatin1String("entries")) ||
                       (depth == 2 && name == QLatin1String("e"))) {
                entry = Entry();
                translationTaken = false;
            } else if (depth == 4 && name == QLatin1String("translation") && parent == QLatin1String("entry")) {
                const QString id = xml.attributes().value(QLatin1String("id")).toString();
                // The first language's; without identifiers, the entry's first.
                inTakenTranslation = !translationTaken && (firstLanguage.isEmpty() ? true : id == firstLanguage);
                if (inTakenTranslation) {
                    translationTaken = true;
                    entry.seen = true;
                }
            } else if (depth == 5 && inTakenTranslation && parent == QLatin1String("translation")) {
                if (name == QLatin1String("text"))
                    capture = &entry.text;
                else if (name == QLatin1String("comment"))
                    capture = &entry.comment;
                else if (name == QLatin1String("example"))
                    capture = &entry.example;
            } else if (depth == 3 && name == QLatin1String("o") && parent == QLatin1String("e")) {
                entry.seen = true;
                capture = &entry.text;
            } else {
                // Inside the text being gathered only its own characters count.
                capture = nullptr;
            }
            break;
        }
        case QXmlStreamReader::EndElement: {
            const qsizetype depth = path.size();
            const QString name = depth > 0 ? path.back() : QString();
            if ((depth == 3 && name == QLatin1String("entry")) || (depth == 2 && name == QLatin1String("e")))
                addEntry();
            else if (depth == 4 && name == QLatin1String("translation"))
                inTakenTranslation = false;
            else if (depth == 3 && name == QLatin1String("identifier"))
                inFirstIdentifier = false;
            capture = nullptr;
            if (!path.isEmpty())
                path.removeLast();
            break;
        }
        case QXmlStreamReader::Characters:
            if (capture && capture->size() < kMaxTextChars)
                capture->append(xml.text().left(kMaxTextChars - capture->size()));
            break;
        default:
            // Comments, processing instructions and references to entities
            // nobody declared: nothing of a list.
            break;
        }
    }
    if (xml.hasError())
        return fail(KvtmlList::Fault::Damaged);
    out.locale = out.locale.trimmed();
    return out;
}
