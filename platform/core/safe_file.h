#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>

// Writing a whole file so that it is either all there or not changed at all,
// and only where the program means to write: the bytes go to a new file
// beside the target (created exclusively, never through a link), every write
// is checked, the file is flushed to the disc and its size checked there,
// and only then does it take the target's name; the folder is flushed last,
// so that the new name survives a power cut. Any failure removes the new
// file and leaves the old one whole.
//
// Every check is our own: a library's buffered "commit" can report success
// on a full disc when the bytes never left its buffer.

// Marks an English text for the program's translations without translating
// it here, where there is no toolkit (lupdate knows this macro as a spelling
// of QT_TRANSLATE_NOOP). The windows translate it in the "SafeFile" context.
#define CORE_TRANSLATE_NOOP(context, text) text
constexpr const char *kSafeFileTextContext = "SafeFile";

// Why a write was refused or failed.
enum class SafeFileProblem {
    None,
    DiscFull,       // no room left on the disc, or in the user's quota
    NoPermission,   // the folder (or the disc) may not be written to
    NoFolder,       // the folder does not exist
    FolderIsLink,   // the folder is a symbolic link, which the program did not make
    IsLink,         // the file's name is a symbolic link (perhaps to nothing)
    Folder,         // the file's name is a folder
    NotRegularFile, // the file's name is a device, a pipe or a socket
    Taken,          // creating: a file of that name exists already
    SizeMismatch,   // the disc holds fewer bytes than were written
    SystemError,    // anything else the system reported: see systemError
};

struct SafeFileResult
{
    SafeFileProblem problem = SafeFileProblem::None;
    int systemError = 0; // the errno behind the problem, when there was one

    bool ok() const { return problem == SafeFileProblem::None; }
    // Why, as a clause a person can read ("the disc is full"): an English
    // source text marked for translation in kSafeFileTextContext, or nullptr
    // for SystemError, whose words are the system's own (strerror).
    const char *reasonSource() const;
    // Why, in English.
    std::string reason() const;
};

// Whether the folder the file is written into may be a symbolic link. The
// program's own folders may not (a link there was made by someone else and
// could lead anywhere); a folder the user chose in a file dialog may.
enum class FolderLinks { Refuse, Follow };

// The permissions a new file gets (less the umask).
constexpr mode_t kPrivateFile = 0600; // the user's own: settings, records
constexpr mode_t kSharedFile = 0644;  // meant to be passed on: design files

// Replaces the file at `path` with `bytes`, or creates it. A name that is a
// symbolic link (even one leading nowhere) or anything but a regular file is
// refused and nothing is written.
SafeFileResult replaceFile(const std::string &path, std::string_view bytes, mode_t mode = kPrivateFile,
                           FolderLinks folderLinks = FolderLinks::Refuse);

// Creates the file at `path` with `bytes` in it, unless something of that
// name exists (Taken): the name is taken in the same step that finds it free,
// so of two writers at once exactly one succeeds. The new file is only ever
// seen whole.
SafeFileResult createFile(const std::string &path, std::string_view bytes, mode_t mode = kSharedFile,
                          FolderLinks folderLinks = FolderLinks::Follow);

// The same in a folder already open (O_DIRECTORY, reached as the caller
// chose, say without following links from a folder of its own): `name` is a
// plain name in it.
SafeFileResult replaceFileIn(int folder, const std::string &name, std::string_view bytes, mode_t mode = kPrivateFile);
SafeFileResult createFileIn(int folder, const std::string &name, std::string_view bytes, mode_t mode = kPrivateFile);

// The system calls through which the bytes reach the disc. Tests replace them
// to meet what no test folder provides (a disc that fails, a short write, a
// file system without hard links); the program never changes them. The names
// are relative to the folder `dirfd`.
struct SafeFileCalls
{
    ssize_t (*write)(int fd, const void *data, size_t size);
    int (*fsync)(int fd);
    int (*link)(int dirfd, const char *from, const char *to);
    int (*rename)(int dirfd, const char *from, const char *to);
};

// The calls in use; by default the system's own.
SafeFileCalls &safeFileCalls();
