#include "platform/core/program_folder.h"

#include "platform/core/safe_file.h"
#include "platform/core/text_file.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
bool isRegularFile(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string clean(const fs::path &p)
{
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// The bytes of a shipped file, if it is a regular file of a sensible size.
bool readShipped(const std::string &path, std::string &bytes)
{
    constexpr std::size_t kMostBytes = 16 << 20; // far more than any shipped list
    const RegularFile file = openRegularFile(path);
    if (file.fd < 0)
        return false;
    bool ok = file.kind.st_size >= 0 && std::size_t(file.kind.st_size) <= kMostBytes;
    bytes.resize(ok ? kMostBytes + 1 : 0);
    std::size_t got = 0;
    while (ok && got < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n >= 0;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    ::close(file.fd);
    bytes.resize(got);
    return ok && got <= kMostBytes;
}

// Copies from to to unless something of that name is already there, through
// the one safe write: a copy cut short (a full disk) is never taken for the
// user's own file, and a file that appears meanwhile is not replaced.
void copyUnlessPresent(const std::string &from, const std::string &to)
{
    struct stat st;
    std::string bytes;
    if (::lstat(to.c_str(), &st) == 0 || errno != ENOENT || !readShipped(from, bytes))
        return;
    createFile(to, bytes, kSharedFile, FolderLinks::Refuse);
}
} // namespace

std::string dataHome(const char *xdgDataHome, const char *home)
{
    if (xdgDataHome && xdgDataHome[0] == '/')
        return clean(xdgDataHome);
    if (home && home[0] == '/')
        return clean(fs::path(home) / ".local" / "share");
    return std::string();
}

ProgramFolders chooseProgramFolders(const std::string &exeFolder, const std::string &sharedData,
                                    const std::string &dataHomeFolder)
{
    const std::string exe = clean(exeFolder);
    const bool dataBeside = isRegularFile(exe + "/wordlist.txt");
    if (dataBeside && ::access(exe.c_str(), W_OK) == 0)
        return {exe, exe};

    // A read-only portable copy ships its data beside the executable; an
    // installed one in the shared folder.
    const std::string shipped = dataBeside ? exe : clean(fs::path(exe) / sharedData);
    if (dataHomeFolder.empty())
        return {shipped, shipped};
    const std::string user = clean(fs::path(dataHomeFolder) / "quillmere");
    std::error_code ec;
    fs::create_directories(user, ec);
    if (!isFolder(user))
        return {shipped, shipped};
    for (const char *name : kUserFiles)
        copyUnlessPresent(shipped + "/" + name, user + "/" + name);
    return {user, shipped};
}
