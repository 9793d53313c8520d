#pragma once
#include <QHash>
#include <QString>

// Sentences for the words of a list, said between the word and the word
// again when the whole word is asked ("banana. The monkey peeled a banana.
// banana."). They live beside the list, in a file of their own that the
// list's reader never sees, so every list reads exactly as it always has:
//
//   animals.txt            the list
//   animals.sentences.txt  its sentences: a line a word, the word, a tab,
//                          then its sentence; lines beginning with # and
//                          lines without a tab are passed over
//
// The file is optional, and nothing in it can stop a question: a file that
// is missing, not a regular file, not text, or huge gives no sentences (or
// those of its first part); a line too long, a word not in the list or a
// sentence given twice gives the word alone or the first sentence.
class Sentences
{
public:
    // At most this much of a file is read: far more than sentences for the
    // longest list, far less than would cost time or memory.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
    // A longer sentence is no sentence to read to a child.
    static constexpr int kMaxSentenceChars = 300;

    // <folder of the list>/<its name without the last suffix>.sentences.txt
    static QString fileFor(const QString &listPath);

    // Reads the sentences kept beside the list at `listPath`, replacing
    // those of an earlier list, when a sentence is first asked for: with the
    // missing-letter question (the default) none ever is, and nothing of the
    // file is held.
    void readWhenAskedFor(const QString &listPath);
    // Reads them from the text of such a file.
    int readText(const QByteArray &text);
    // Takes these (word -> sentence) instead of a file's: a list that holds
    // its own sentences (KVTML). Each is held to the same limits.
    void take(const QHash<QString, QString> &sentences);
    void clear()
    {
        m_sentences.clear();
        m_unreadList.clear();
    }

    // The sentence for the word, or "" when it has none. A word the file
    // has only in other letter case ("Monday" for "monday") is found too.
    QString sentenceFor(const QString &word) const;
    int count() const;

private:
    // Reads the file of the list given to readWhenAskedFor(), if any.
    void readIfWaiting() const;
    // Adds the sentences of the file beside the list, or of its text, to
    // those held; how many are held.
    int load(const QString &listPath) const;
    int parse(const QByteArray &text) const;

    mutable QHash<QString, QString> m_sentences;
    mutable QString m_unreadList; // the list whose sentences are still to be read

};
