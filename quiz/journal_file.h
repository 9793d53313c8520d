#pragma once
#include "quiz/journal_entry.h"
#include "quiz/own_files.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

// A child's answer journals on disc: <data>/children/<id>/journal-<device>.tsv,
// one for each computer the child played on (the device id is made once on
// each computer, so no two computers ever write the same file).

// The folder of a child's files below the data folder.
QStringList childFolderParts(const QString &child);
inline constexpr const char *kJournalPrefix = "journal-";
inline constexpr const char *kJournalSuffix = ".tsv";
QString journalFileName(const QString &device);

// Far above a lifetime of answers (a year is about 2 MB), far below what
// could exhaust memory.
inline constexpr qint64 kMaxJournalBytes = 64 * 1024 * 1024;

struct JournalRead
{
    std::vector<JournalEntry> entries; // every line read, of every journal, in the order given
    int unreadable = 0;                // lines passed over: a hand edit, a line torn by a crash
    bool anyJournal = false;           // some journal (of any computer) is in the folder
    // What the user must be told about files passed over whole (a link, not
    // a file, far too large): one text each.
    QStringList problems;
};

// Reads every journal in the child's folder (missing: nothing, no problem).
// A problem with the file named `own` (this computer's journal) is not
// listed: the writing of the next answer tells of it, once.
JournalRead readJournals(const QString &dataFolder, const QString &child, const QString &own = {});
// Reads the lines of one journal's text into `read`.
void readJournalText(QByteArrayView text, JournalRead &read);

// Appends to this computer's journal of one child. Lines are held in memory
// until they are on the disc: each is written with one write() at the end
// of the file (O_APPEND) under an exclusive flock, so that two copies of the
// program on this computer never mix their lines, then flushed (fsync). A
// line that could not be written whole is taken off the file again and kept
// for the next try; none is ever written twice.
class JournalWriter
{
public:
    void setFile(const QString &dataFolder, const QString &child, const QString &device);
    const QString &path() const { return m_path; }
    const QString &fileName() const { return m_file; }

    void hold(QByteArray line) { m_held.push_back(std::move(line)); }
    size_t held() const { return m_held.size(); }
    const std::deque<QByteArray> &heldLines() const { return m_held; }

    // Writes every line held, in order; 0 when all are on the disc, else the
    // errno of the failure (the lines not written are still held).
    int writeHeld();

    // Makes the journal with `lines` after its heading, only if this
    // computer has none yet; EEXIST when it has.
    int create(const QByteArray &lines);

private:
    QString m_data, m_child, m_file, m_path;
    std::deque<QByteArray> m_held;
};

// The journal's first lines.
QByteArray journalHeading();
