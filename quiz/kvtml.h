#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <string>
#include <vector>

// Word lists in KDE's KVTML format, the vocabulary files of KHangMan, Parley
// and KWordQuiz (Debian's kdeedu-kvtml-data). Both its forms are read:
//
//   KVTML 2:  <kvtml version="2.0"> ... <entries><entry id="0">
//               <translation id="0"><text>bear</text>
//                 <comment>Large heavy animal with thick fur</comment>
//                 <example>The bear ate the honey.</example>
//   KVTML 1:  <kvtml> <e><o>bear</o><t>Bär</t></e>
//
// Each entry's text in the file's first language is a word of the list. Its
// example, or else its comment (KHangMan's hint) when that is a sentence,
// is the word's sentence.
//
// A file is XML a program wrote, but it may come from anywhere, so it is
// read with limits: its size, the depth of its elements and the number of
// entries are bounded; a file with a control byte is not text; and a
// document type that declares entities is refused before anything of it is
// expanded (so an "entity bomb" costs no more than reading its few lines).
struct KvtmlList
{
    enum class Fault {
        None,
        TooBig,    // more than kMaxBytes
        Binary,    // a control byte, or UTF-16
        Entities,  // its document type declares entities
        TooDeep,   // elements nested deeper than kMaxDepth
        Damaged,   // not well-formed XML (cut short, say)
        NotKvtml,  // XML, but no <kvtml> document
    };
    Fault fault = Fault::None;
    std::vector<std::u32string> words;
    QHash<QString, QString> sentences; // word -> its sentence
    QString locale;                    // of the first language, when the file names it ("en")
    bool cutAtLimit = false;           // more entries than the list can hold; the rest were left
};

class Kvtml
{
public:
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    static constexpr int kMaxDepth = 40;

    // Whether these first bytes of a file are those of an XML document (a
    // KVTML list), rather than a plain list of words.
    static bool looksLikeXml(const QByteArray &start);
    // Reads a whole file's bytes. maxWords and maxWordBytes are the list's
    // limits: words beyond them are left, a longer word is cut.
    static KvtmlList read(const QByteArray &bytes, int maxWords, size_t maxWordBytes);
};
