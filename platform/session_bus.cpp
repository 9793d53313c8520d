#include "platform/session_bus.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isSet(const char *value) { return value && *value; }

// Whether libdbus might take the user's bus from the runtime folder: it
// looks for a socket of the user's named "bus" there; whatever has that name
// is left to it to judge.
bool userBusIn(const char *runtimeDir)
{
    if (!isSet(runtimeDir))
        return false;
    struct stat st;
    const std::string bus = std::string(runtimeDir) + "/bus";
    return ::lstat(bus.c_str(), &st) == 0;
}

// Whether an exec of the file might run something (a folder never does).
bool runnable(const std::string &file)
{
    struct stat st;
    return ::stat(file.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::access(file.c_str(), X_OK) == 0;
}

// As execvp searches: an empty entry is the current folder; without PATH,
// the C library's default.
bool onSearchPath(const char *path, const std::string &name)
{
    const std::string all = path ? path : "/bin:/usr/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = all.find(':', start);
        const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (runnable((dir.empty() ? std::string(".") : dir) + "/" + name))
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

} // namespace

bool sessionBusSearchIsInVain(const SessionBusLookup &lookup)
{
    // An address named, even an empty one, is libdbus's to use.
    if (lookup.address || userBusIn(lookup.runtimeDir) || !isSet(lookup.display))
        return false;
    return !runnable(lookup.launcherFolder + "/dbus-launch") && !onSearchPath(lookup.path, "dbus-launch");
}

void skipSessionBusSearchInVain()
{
    SessionBusLookup lookup;
    lookup.address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    lookup.runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    lookup.display = std::getenv("DISPLAY");
    lookup.path = std::getenv("PATH");
    if (sessionBusSearchIsInVain(lookup))
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}
