#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's own folders and files under its data folder, reached
// without following any link: each folder below the data folder is opened
// with O_NOFOLLOW from the one above it, so a link planted in place of a
// folder or a file is refused, never followed, and nothing is ever created
// outside these folders.

// An open folder (closed with the object).
class OwnFolder
{
public:
    OwnFolder() = default;
    ~OwnFolder();
    OwnFolder(const OwnFolder &) = delete;
    OwnFolder &operator=(const OwnFolder &) = delete;
    OwnFolder(OwnFolder &&other) noexcept : m_fd(other.m_fd), m_error(other.m_error) { other.m_fd = -1; }
    OwnFolder &operator=(OwnFolder &&other) noexcept;

    // `data`, then each of `parts` inside it in turn, made when `create`
    // and missing. A part that is a link, or not a folder, is refused.
    static OwnFolder open(const QString &data, const QStringList &parts, bool create);

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    int error() const { return m_error; } // errno when not open

    // The names in the folder that begin with `prefix` and end with `suffix`.
    QStringList names(const QString &prefix, const QString &suffix) const;

private:
    int m_fd = -1;
    int m_error = 0;
};

// Reads the regular file `name` in `folder` (never a link, a pipe or a
// device): at most `limit` bytes; `cut` says there was more. Returns errno,
// or 0 when read (ENOENT: there is none; ELOOP: a link; EINVAL: not a
// regular file).
int readOwnFile(const OwnFolder &folder, const QString &name, qint64 limit, QByteArray &out, bool *cut = nullptr);

// Makes the file `name` in `folder` holding `bytes`, only if there is none:
// written whole to a new file beside it, flushed to the disc, then linked
// under its name, which fails when another copy of the program made it
// first. Returns errno, or 0 when made (EEXIST: there is one already).
int createOwnFile(const OwnFolder &folder, const QString &name, const QByteArray &bytes);

// A reason for the user.
QString whyFileFailed(int error);
