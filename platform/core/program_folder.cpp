#include "platform/core/program_folder.h"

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

// Copies from to to unless something of that name is already there. The copy
// is made under a temporary name and linked into place, so that a copy cut
// short (a full disk) is never taken for the user's own file, and a file
// that appears meanwhile is not replaced.
void copyUnlessPresent(const std::string &from, const std::string &to)
{
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0 || errno != ENOENT || !isRegularFile(from))
        return;
    const std::string part = to + ".part";
    std::error_code ec;
    fs::remove(part, ec);
    if (fs::copy_file(from, part, ec) && !ec)
        ::link(part.c_str(), to.c_str());
    fs::remove(part, ec);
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
