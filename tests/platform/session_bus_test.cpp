/*
 * Checks sessionBusSearchIsInVain against real sockets, files and folders made in a temporary
 * directory. The table test builds a runtime folder, a search path folder and a launcher folder
 * for each case, points a SessionBusLookup at them and compares the verdict. A second test covers
 * a lookup whose strings are empty rather than null.
 */
#include "platform/session_bus.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Runnable and File get the same bytes and differ only in the execute permission.
enum class Made { Nothing, Socket, File, Folder, Runnable };

class SessionBusSearch : public TempDirTest
{
protected:
    // Makes `what` at `file`, in a folder of its own made first.
    void make(const std::string &folder, const std::string &name, Made what)
    {
        ::mkdir(path(folder).c_str(), 0700);
        const std::string file = path(folder) + "/" + name;
        switch (what) {
        case Made::Nothing:
            break;
        // bind() is what creates the socket's name, and the name outlives the closed descriptor.
        // The lookup therefore meets a socket on which nothing listens.
        case Made::Socket: {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_GE(fd, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // Strictly shorter, because copy() writes no terminating NUL and the zeroed structure
            // has to supply it.
            ASSERT_LT(file.size(), sizeof address.sun_path);
            file.copy(address.sun_path, file.size());
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
            ::close(fd);
            break;
        }
        case Made::File:
            std::ofstream(file) << "#!/bin/sh\n";
            break;
        case Made::Folder:
            ::mkdir(file.c_str(), 0700);
            break;
        case Made::Runnable:
            std::ofstream(file) << "#!/bin/sh\n";
            ::chmod(file.c_str(), 0755);
            break;
        }
    }
};

} // namespace

TEST_F(SessionBusSearch, IsInVainOnlyWhereNoBusIsNamedOrWaitingAndNoDbusLaunchCanStartOne)
{
    const struct
    {
        const char *why;
        // Null stands for no address at all; an empty string still counts as one named, so the
        // search is not in vain.
        const char *address;
        Made runtimeBus;
        bool display;
        Made onPath;
        Made inLauncherFolder;
        bool inVain;
    } cases[] = {
        {"nothing to find a bus with, in an empty runtime folder", nullptr, Made::Nothing, true, Made::Nothing, Made::Nothing, true},
        {"an address named", "unix:path=/run/user/1000/bus", Made::Nothing, true, Made::Nothing, Made::Nothing, false},
        {"an empty address named", "", Made::Nothing, true, Made::Nothing, Made::Nothing, false},
        {"the user's bus in the runtime folder", nullptr, Made::Socket, true, Made::Nothing, Made::Nothing, false},
        {"a plain file named bus: libdbus's to judge", nullptr, Made::File, true, Made::Nothing, Made::Nothing, false},
        {"a folder named bus: libdbus's to judge", nullptr, Made::Folder, true, Made::Nothing, Made::Nothing, false},
        {"no DISPLAY: libdbus does not fork", nullptr, Made::Nothing, false, Made::Nothing, Made::Nothing, false},
        {"dbus-launch on the search path", nullptr, Made::Nothing, true, Made::Runnable, Made::Nothing, false},
        {"dbus-launch where libdbus runs it from", nullptr, Made::Nothing, true, Made::Nothing, Made::Runnable, false},
        {"a dbus-launch that cannot be run", nullptr, Made::Nothing, true, Made::File, Made::File, true},
        {"a folder named dbus-launch", nullptr, Made::Nothing, true, Made::Folder, Made::Folder, true},
    };
    int k = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // A number of its own keeps each case's folders apart: the fourth case uses run3, bin3 and
        // libexec3 and sees nothing left by the third.
        const std::string n = std::to_string(k++);
        make("run" + n, "bus", c.runtimeBus);
        make("bin" + n, "dbus-launch", c.onPath);
        make("libexec" + n, "dbus-launch", c.inLauncherFolder);
        // c_str() is valid only while its string lives, so both strings stay named until the call.
        const std::string runtime = path("run" + n);
        // Nothing here makes the folder "empty", so dbus-launch is found only by going on past a
        // first entry that lacks it.
        const std::string searchPath = path("empty") + ":" + path("bin" + n);
        SessionBusLookup lookup;
        lookup.address = c.address;
        lookup.runtimeDir = runtime.c_str();
        lookup.display = c.display ? ":7" : nullptr;
        lookup.path = searchPath.c_str();
        lookup.launcherFolder = path("libexec" + n);
        EXPECT_EQ(sessionBusSearchIsInVain(lookup), c.inVain);
    }
}

TEST_F(SessionBusSearch, AnEmptyDisplayOrRuntimeFolderCountsAsNone)
{
    SessionBusLookup lookup;
    lookup.runtimeDir = "";
    lookup.display = "";
    lookup.path = "";
    lookup.launcherFolder = folder();
    EXPECT_FALSE(sessionBusSearchIsInVain(lookup)) << "without a display libdbus never forks";
    // Only the display changes between the two checks, so it alone turns the answer from false to
    // true.
    lookup.display = ":7";
    EXPECT_TRUE(sessionBusSearchIsInVain(lookup));
}
