/*
 * Opens, lists, reads and creates files relative to folders held open as descriptors, not by full
 * paths. OwnFolder::open walks down from the data folder and keeps the last descriptor, which the
 * object owns and closes; readOwnFile and createOwnFile then take that folder and a name in it.
 * Errors travel as errno values, with 0 for success, and whyFileFailed turns such a value into
 * words for the user.
 */
#include "quiz/own_files.h"

#include "platform/core/safe_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray nameBytes(const QString &name) { return QFile::encodeName(name); }

} // namespace

OwnFolder::~OwnFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

OwnFolder &OwnFolder::operator=(OwnFolder &&other) noexcept
{
    // Without this test, assigning a folder to itself would close the descriptor it goes on using.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_error = other.m_error;
        // Leaves one owner, so the descriptor is not closed a second time when `other` is
        // destroyed.
        other.m_fd = -1;
    }
    return *this;
}

OwnFolder OwnFolder::open(const QString &data, const QStringList &parts, bool create)
{
    OwnFolder folder;
    // The data folder itself is where the user's system keeps programs'
    // data ($XDG_DATA_HOME/quillmere); it is taken as it is.
    if (create)
        QDir().mkpath(data);
    // The result of mkpath is not looked at, since a folder that could not be made shows up here
    // as a failed open.
    int fd = ::open(nameBytes(data).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        folder.m_error = errno;
        return folder;
    }
    for (const QString &part : parts) {
        const QByteArray name = nameBytes(part);
        // EEXIST is no failure here: the folder may be there from an earlier run, and the openat
        // below decides whether what has the name is a folder.
        if (create && ::mkdirat(fd, name.constData(), 0700) != 0 && errno != EEXIST) {
            folder.m_error = errno;
            ::close(fd);
            return folder;
        }
        const int inner = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Saved before the close, which may change errno.
        const int error = errno;
        ::close(fd);
        if (inner < 0) {
            folder.m_error = error; // ELOOP for a link
            return folder;
        }
        fd = inner;
    }
    folder.m_fd = fd;
    return folder;
}

QStringList OwnFolder::names(const QString &prefix, const QString &suffix) const
{
    QStringList out;
    if (m_fd < 0)
        return out;
    // closedir also closes the descriptor it works on, so it gets a duplicate and m_fd stays open.
    // The two share one reading position, which is why the listing is rewound first: a second call
    // would otherwise start at the end.
    const int copy = ::dup(m_fd);
    if (copy < 0)
        return out;
    DIR *dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return out;
    }
    ::rewinddir(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        // Something must stand between the two: with "a-" and ".txt", "a-1.txt" is listed and
        // "a-.txt" is not. The length test also stops prefix and suffix from matching the same
        // characters.
        if (name.startsWith(prefix) && name.endsWith(suffix) && name.size() > prefix.size() + suffix.size())
            out << name;
    }
    ::closedir(dir);
    out.sort();
    return out;
}

int readOwnFile(const OwnFolder &folder, const QString &name, qint64 limit, QByteArray &out, bool *cut)
{
    out.clear();
    if (cut)
        *cut = false;
    if (!folder.isOpen())
        return folder.error() ? folder.error() : EBADF;
    // Non-blocking, so that a pipe planted under the name cannot hold the program.
    const int fd = ::openat(folder.fd(), nameBytes(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Asked of the open descriptor, not the name, so the answer is about the very file that is
    // read below.
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return EINVAL;
    }
    // The size only saves reallocations; the loop reads until the end or the limit, even if the
    // file has grown since.
    out.reserve(qsizetype(std::min<qint64>(st.st_size, limit)));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // `out` keeps the bytes read before the failure, so the returned value has to be
            // checked before using it.
            const int error = errno;
            ::close(fd);
            return error;
        }
        if (n == 0)
            break;
        // With a limit of 100,000 and a file of 200,000 bytes, the first read of 65,536 leaves
        // room for 34,464; the next full read adds just those and sets `cut`. A file of exactly
        // the limit ends on a read of 0, with `cut` still false.
        const qint64 room = limit - out.size();
        out.append(buffer, qsizetype(std::min<qint64>(n, room)));
        if (n > room) {
            if (cut)
                *cut = true;
            break;
        }
    }
    ::close(fd);
    return 0;
}

int createOwnFile(const OwnFolder &folder, const QString &name, const QByteArray &bytes)
{
    if (!folder.isOpen())
        return folder.error() ? folder.error() : EBADF;
    // The one safe write's create: it never replaces, so the first copy of
    // the program to make the file wins. Its problems as the errors
    // whyFileFailed tells.
    const SafeFileResult made = createFileIn(folder.fd(), nameBytes(name).toStdString(),
                                             std::string_view(bytes.constData(), size_t(bytes.size())));
    // Where the result carries the system's own error it is passed on, and the fixed value is used
    // only when that is 0, so a failure is never returned as 0.
    switch (made.problem) {
    case SafeFileProblem::None: return 0;
    case SafeFileProblem::Taken: return EEXIST;
    case SafeFileProblem::IsLink: return ELOOP;
    case SafeFileProblem::Folder:
    case SafeFileProblem::NotRegularFile: return EINVAL;
    case SafeFileProblem::DiscFull: return made.systemError ? made.systemError : ENOSPC;
    case SafeFileProblem::NoPermission: return made.systemError ? made.systemError : EACCES;
    default: return made.systemError ? made.systemError : EIO;
    }
}

QString whyFileFailed(int error)
{
    switch (error) {
    case ELOOP:
        return QCoreApplication::translate("OwnFiles", "it is a link, and Quillmere does not follow links");
    case ENOTDIR:
    case EINVAL:
        return QCoreApplication::translate("OwnFiles", "something that is not a file or a folder is in its place");
    case ENOSPC:
    case EDQUOT:
        return QCoreApplication::translate("OwnFiles", "the disc is full");
    case EACCES:
    case EPERM:
    case EROFS:
        return QCoreApplication::translate("OwnFiles", "Quillmere may not write there");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}
