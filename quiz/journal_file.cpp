#include "quiz/journal_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// How long another copy may hold the journal before this one gives up for
// now (it keeps its lines and tries again at the next answer): a write
// takes milliseconds, so only a copy that is stopped holds it longer.
constexpr int kLockTries = 200;
constexpr useconds_t kLockWait = 10000;

bool lockExclusive(int fd)
{
    for (int k = 0; k < kLockTries; ++k) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        ::usleep(kLockWait);
    }
    errno = EWOULDBLOCK;
    return false;
}

// One write() for the whole line: with O_APPEND and the lock it lands at the
// end whole. A short write (a full disc) is a failure.
bool writeLine(int fd, const QByteArray &line)
{
    for (;;) {
        const ssize_t n = ::write(fd, line.constData(), size_t(line.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == line.size())
            return true;
        if (n >= 0)
            errno = ENOSPC;
        return false;
    }
}
} // namespace

QStringList childFolderParts(const QString &child) { return {QStringLiteral("children"), child}; }

QString journalFileName(const QString &device)
{
    return QLatin1String(kJournalPrefix) + device + QLatin1String(kJournalSuffix);
}

QByteArray journalHeading() { return QByteArray(kJournalHeader) + '\n' + kJournalHelp + '\n'; }

void readJournalText(QByteArrayView text, JournalRead &read)
{
    qsizetype start = 0;
    bool first = true;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        // The last line without its line end was cut short by a crash: it is
        // read only if it is whole all the same.
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (first) {
            first = false;
            // The heading names the format; a journal of a later version
            // (another heading) is still read line by line as far as it can.
            if (line.startsWith("Quillmere answer journal\t"))
                continue;
        }
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (auto entry = JournalEntry::fromLine(line))
            read.entries.push_back(std::move(*entry));
        else
            ++read.unreadable;
    }
}

JournalRead readJournals(const QString &dataFolder, const QString &child, const QString &own)
{
    JournalRead read;
    const OwnFolder folder = OwnFolder::open(dataFolder, childFolderParts(child), false);
    if (!folder.isOpen()) {
        if (folder.error() != ENOENT)
            read.problems << QCoreApplication::translate("AnswerJournal", "The answers in \"%1\" could not be read: %2.")
                                 .arg(QDir::toNativeSeparators(dataFolder + u'/' + childFolderParts(child).join(u'/')),
                                      whyFileFailed(folder.error()));
        return read;
    }
    for (const QString &name : folder.names(QLatin1String(kJournalPrefix), QLatin1String(kJournalSuffix))) {
        read.anyJournal = true;
        QByteArray text;
        bool cut = false;
        const int error = readOwnFile(folder, name, kMaxJournalBytes, text, &cut);
        if (error != 0) {
            if (name == own)
                continue;
            read.problems << QCoreApplication::translate("AnswerJournal", "The answers in \"%1\" could not be read: %2.")
                                 .arg(name, whyFileFailed(error));
            continue;
        }
        if (cut) {
            // Only whole lines of the part read.
            text.truncate(text.lastIndexOf('\n') + 1);
            read.problems << QCoreApplication::translate("AnswerJournal",
                                                         "The answers in \"%1\" are far more than any child gives; "
                                                         "only the first %2 MB have been read.")
                                 .arg(name)
                                 .arg(kMaxJournalBytes / (1024 * 1024));
        }
        readJournalText(text, read);
    }
    // The journals of several computers together, in the order the answers were given.
    std::stable_sort(read.entries.begin(), read.entries.end(),
                     [](const JournalEntry &a, const JournalEntry &b) { return a.when < b.when; });
    return read;
}

void JournalWriter::setFile(const QString &dataFolder, const QString &child, const QString &device)
{
    m_data = dataFolder;
    m_child = child;
    m_file = journalFileName(device);
    m_path = dataFolder + u'/' + childFolderParts(child).join(u'/') + u'/' + m_file;
}

int JournalWriter::create(const QByteArray &lines)
{
    const OwnFolder folder = OwnFolder::open(m_data, childFolderParts(m_child), true);
    if (!folder.isOpen())
        return folder.error();
    return createOwnFile(folder, m_file, journalHeading() + lines);
}

int JournalWriter::writeHeld()
{
    if (m_held.empty())
        return 0;
    if (m_file.isEmpty())
        return ENOENT;
    const OwnFolder folder = OwnFolder::open(m_data, childFolderParts(m_child), true);
    if (!folder.isOpen())
        return folder.error();
    // Non-blocking to open, so that a pipe in its place cannot hold the program.
    const int fd = ::openat(folder.fd(), QFile::encodeName(m_file).constData(),
                            O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    const auto fail = [fd](int error) {
        ::close(fd);
        return error;
    };
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode))
        return fail(EINVAL);
    if (!lockExclusive(fd))
        return fail(errno);
    // Under the lock: the end as it is now, which another copy may have moved.
    if (::fstat(fd, &st) != 0)
        return fail(errno);
    const off_t before = st.st_size;
    off_t end = before;
    QByteArray start;
    if (end == 0) {
        start = journalHeading();
    } else {
        // A line torn by a crash is ended, so that it spoils no line after it.
        char last = '\n';
        if (::pread(fd, &last, 1, end - 1) != 1)
            return fail(errno);
        if (last != '\n')
            start = "\n";
    }
    size_t written = 0;
    int error = 0;
    if (!start.isEmpty()) {
        if (writeLine(fd, start))
            end += off_t(start.size());
        else
            error = errno;
    }
    for (; error == 0 && written < m_held.size(); ++written) {
        if (!writeLine(fd, m_held[written])) {
            error = errno;
            break;
        }
        end += off_t(m_held[written].size());
    }
    // What was not written whole is taken off, so no line is left torn
    // (if that fails too, the next write ends it and it is passed over).
    struct stat now{};
    if (error != 0 && ::fstat(fd, &now) == 0 && now.st_size > end)
        (void)::ftruncate(fd, end);
    if (written > 0 && ::fsync(fd) != 0) {
        // Not known to be on the disc: taken off again and kept, unless it
        // cannot be taken off (then it may well be there, and is never
        // written twice).
        error = errno;
        if (::ftruncate(fd, before) == 0)
            written = 0;
    }
    m_held.erase(m_held.begin(), m_held.begin() + qsizetype(written));
    if (before == 0 && written > 0)
        ::fsync(folder.fd()); // a new file: its name too
    ::close(fd);
    return error;
}
