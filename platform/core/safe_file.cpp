#include "platform/core/safe_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using P = SafeFileProblem;

ssize_t systemWrite(int fd, const void *data, size_t size) { return ::write(fd, data, size); }
int systemFsync(int fd) { return ::fsync(fd); }
int systemLink(int dirfd, const char *from, const char *to) { return ::linkat(dirfd, from, dirfd, to, 0); }
int systemRename(int dirfd, const char *from, const char *to) { return ::renameat(dirfd, from, dirfd, to); }

SafeFileResult problem(P p, int err = 0)
{
    SafeFileResult r;
    r.problem = p;
    r.systemError = err;
    return r;
}

// What a failed system call's errno means to the person who wanted the file.
SafeFileResult fromErrno(int err)
{
    switch (err) {
    case 0:
        return {};
    case EACCES:
    case EPERM:
    case EROFS:
        return problem(P::NoPermission, err);
    case ENOENT:
    case ENOTDIR:
        return problem(P::NoFolder, err);
    case ENOSPC:
    case EDQUOT:
        return problem(P::DiscFull, err);
    case EISDIR:
        return problem(P::Folder, err);
    default:
        return problem(P::SystemError, err);
    }
}

// The folder that holds the file, opened so that every later step works on
// this very folder even if its name is changed meanwhile; -1 and `r` set when
// it cannot be opened.
int openFolder(const std::string &folder, FolderLinks links, SafeFileResult &r)
{
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (links == FolderLinks::Refuse)
        flags |= O_NOFOLLOW;
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), flags);
    if (fd >= 0)
        return fd;
    const int err = errno;
    struct stat st{};
    if (links == FolderLinks::Refuse && (err == ELOOP || err == ENOTDIR) && ::lstat(folder.c_str(), &st) == 0 &&
        S_ISLNK(st.st_mode))
        r = problem(P::FolderIsLink, err);
    else
        r = fromErrno(err);
    return -1;
}

// Splits a path into its folder ("" for the current one) and the file's name.
bool splitPath(const std::string &path, std::string &folder, std::string &name)
{
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    return !name.empty() && name != "." && name != "..";
}

// Writes all of `bytes`, however the system takes them (a few at a time,
// interrupted by a signal), flushes them to the disc and checks that the disc
// holds them all: 0, or the errno of the failure (a full disc may show only
// at the flush). SizeMismatch is reported through `mismatch`.
int writeAll(int fd, std::string_view bytes, bool &mismatch)
{
    const SafeFileCalls &calls = safeFileCalls();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = calls.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0) // no progress and no reason: the disc took nothing more
            return EIO;
        done += std::size_t(n);
    }
    int err = 0;
    do
        err = calls.fsync(fd) == 0 ? 0 : errno;
    while (err == EINTR);
    if (err != 0 && err != EINVAL) // EINVAL: a file system that keeps nothing to flush
        return err;
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return errno;
    mismatch = st.st_size != off_t(bytes.size());
    return 0;
}

// Creates `name` in the folder, which must not exist, with `bytes` in it,
// never through a link. On any failure after the creation the file is
// removed again: it is ours.
SafeFileResult createWhole(int dirfd, const std::string &name, std::string_view bytes, mode_t mode)
{
    const int fd = ::openat(dirfd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return errno == EEXIST ? problem(P::Taken, EEXIST) : fromErrno(errno);
    bool mismatch = false;
    int err = writeAll(fd, bytes, mismatch);
    // Some file systems (NFS) report a failed write only at the close. A
    // close interrupted by a signal has closed the file all the same.
    if (::close(fd) != 0 && err == 0 && errno != EINTR)
        err = errno;
    SafeFileResult r = err != 0 ? fromErrno(err) : mismatch ? problem(P::SizeMismatch) : SafeFileResult{};
    if (!r.ok())
        ::unlinkat(dirfd, name.c_str(), 0);
    return r;
}

// A new file with `bytes` in the folder, under a hidden name of its own.
SafeFileResult createTemporary(int dirfd, std::string_view bytes, mode_t mode, std::string &temp)
{
    static std::atomic<unsigned> serial{0};
    SafeFileResult r = problem(P::Taken);
    for (int attempt = 0; attempt < 100 && r.problem == P::Taken; ++attempt) {
        temp = ".quillmere-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".part";
        r = createWhole(dirfd, temp, bytes, mode);
    }
    return r;
}

// The new name is safe on the disc only once its folder is flushed too.
SafeFileResult syncFolder(int dirfd)
{
    int err = 0;
    do
        err = safeFileCalls().fsync(dirfd) == 0 ? 0 : errno;
    while (err == EINTR);
    return err == EINVAL ? SafeFileResult{} : fromErrno(err);
}

// What is at `name` in the folder, refused unless it is a regular file.
// `absent` tells whether there is nothing of that name.
SafeFileResult lookAtTarget(int dirfd, const std::string &name, bool &absent)
{
    struct stat st{};
    absent = false;
    if (::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        absent = errno == ENOENT;
        return absent ? SafeFileResult{} : fromErrno(errno);
    }
    if (S_ISLNK(st.st_mode))
        return problem(P::IsLink);
    if (S_ISDIR(st.st_mode))
        return problem(P::Folder);
    if (!S_ISREG(st.st_mode))
        return problem(P::NotRegularFile);
    return {};
}

// A name found in use when creating: Taken, or a folder of that name (a link
// to one counts as one: to the person it looks like a folder).
SafeFileResult nameInUse(int dirfd, const std::string &name)
{
    struct stat st{};
    if (::fstatat(dirfd, name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode))
        return problem(P::Folder);
    return problem(P::Taken);
}

// Holds the folder open for one write.
struct FolderHandle
{
    int fd = -1;
    ~FolderHandle()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

SafeFileCalls &safeFileCalls()
{
    static SafeFileCalls calls{systemWrite, systemFsync, systemLink, systemRename};
    return calls;
}

const char *SafeFileResult::reasonSource() const
{
    switch (problem) {
    case P::None:
        return "";
    case P::DiscFull:
        return CORE_TRANSLATE_NOOP("SafeFile", "the disc is full");
    case P::NoPermission:
        return CORE_TRANSLATE_NOOP("SafeFile", "the folder cannot be written to");
    case P::NoFolder:
        return CORE_TRANSLATE_NOOP("SafeFile", "its folder does not exist");
    case P::FolderIsLink:
        return CORE_TRANSLATE_NOOP("SafeFile", "its folder is a link to somewhere else, which Quillmere does not follow");
    case P::IsLink:
        return CORE_TRANSLATE_NOOP("SafeFile", "it is a link to somewhere else, which Quillmere does not follow");
    case P::Folder:
        return CORE_TRANSLATE_NOOP("SafeFile", "there is a folder of that name");
    case P::NotRegularFile:
        return CORE_TRANSLATE_NOOP("SafeFile", "it is not an ordinary file");
    case P::Taken:
        return CORE_TRANSLATE_NOOP("SafeFile", "a file of that name exists already");
    case P::SizeMismatch:
        return CORE_TRANSLATE_NOOP("SafeFile", "the disc did not keep all of it");
    case P::SystemError:
        break;
    }
    return nullptr;
}

std::string SafeFileResult::reason() const
{
    if (const char *source = reasonSource())
        return source;
    return systemError != 0 ? std::strerror(systemError) : "something went wrong";
}

// A name that is one file's in the folder: no way out of it.
bool plainName(const std::string &name) { return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos; }

SafeFileResult replaceFileIn(int folder, const std::string &name, std::string_view bytes, mode_t mode)
{
    if (!plainName(name))
        return problem(P::SystemError, EINVAL);
    bool absent = false;
    SafeFileResult r = lookAtTarget(folder, name, absent);
    if (!r.ok())
        return r;
    std::string temp;
    r = createTemporary(folder, bytes, mode, temp);
    if (!r.ok())
        return r;
    // The rename replaces whatever holds the name by then without following
    // it, so even a link put there meanwhile is replaced, never written through.
    if (safeFileCalls().rename(folder, temp.c_str(), name.c_str()) != 0) {
        r = fromErrno(errno);
        ::unlinkat(folder, temp.c_str(), 0);
        return r;
    }
    return syncFolder(folder);
}

SafeFileResult createFileIn(int folder, const std::string &name, std::string_view bytes, mode_t mode)
{
    if (!plainName(name))
        return problem(P::SystemError, EINVAL);
    // A name in use is reported before anything is written; the link below
    // tests it again, in the same step as it takes the name.
    if (::faccessat(folder, name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0)
        return nameInUse(folder, name);
    std::string temp;
    SafeFileResult r = createTemporary(folder, bytes, mode, temp);
    if (!r.ok())
        return r;
    const int err = safeFileCalls().link(folder, temp.c_str(), name.c_str()) == 0 ? 0 : errno;
    ::unlinkat(folder, temp.c_str(), 0);
    if (err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK) {
        // A file system without hard links (a FAT memory stick): create the
        // name itself, exclusively; a failure removes the half-written file.
        r = createWhole(folder, name, bytes, mode);
    } else if (err == EEXIST) {
        r = nameInUse(folder, name);
    } else {
        r = fromErrno(err);
    }
    if (!r.ok())
        return r;
    return syncFolder(folder);
}

namespace {
// Opens the path's folder and runs `write` on it with the file's name.
template <typename Write>
SafeFileResult inFolderOf(const std::string &path, FolderLinks folderLinks, Write write)
{
    std::string folderName, name;
    if (!splitPath(path, folderName, name))
        return problem(P::Folder);
    SafeFileResult r;
    FolderHandle folder{openFolder(folderName, folderLinks, r)};
    if (folder.fd < 0)
        return r;
    return write(folder.fd, name);
}
} // namespace

SafeFileResult replaceFile(const std::string &path, std::string_view bytes, mode_t mode, FolderLinks folderLinks)
{
    return inFolderOf(path, folderLinks,
                      [&](int folder, const std::string &name) { return replaceFileIn(folder, name, bytes, mode); });
}

SafeFileResult createFile(const std::string &path, std::string_view bytes, mode_t mode, FolderLinks folderLinks)
{
    return inFolderOf(path, folderLinks,
                      [&](int folder, const std::string &name) { return createFileIn(folder, name, bytes, mode); });
}
