#include "x_server.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <sys/stat.h>

using namespace xtest;

namespace {
const std::string kProgram = std::string(QUILLMERE_BIN_DIR) + "/quillmere";

// The variable unset while it lives, as it was afterwards.
struct Unset
{
    explicit Unset(const char *name) : name(name)
    {
        if (const char *value = std::getenv(name))
            was = value;
        ::unsetenv(name);
    }
    ~Unset()
    {
        if (was)
            ::setenv(name, was->c_str(), 1);
    }
    const char *name;
    std::optional<std::string> was;
};

std::string contents(const std::string &file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

// Without a session bus, where dbus-launch can be run, libdbus still asks it
// for one (on a desktop without a bus of its own it starts or finds the
// display's bus, which a screen reader shares): the program's own check
// that makes the search end at once applies only where it is in vain.
TEST(SessionBusOnX, WhereDbusLaunchCanBeRunTheProgramStillAsksItForABus)
{
    struct stat st;
    if (::stat("/usr/bin/dbus-launch", &st) == 0)
        GTEST_SKIP() << "a real dbus-launch is installed: libdbus would run it before the test's own";
    Xvfb server("800x600x24");
    if (server.display.empty())
        GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb)";
    Connection x(server.display);
    ASSERT_TRUE(x.ok());
    x.watchTopLevelWindows();

    const ScratchFolder home("quillmere-bus-home"), bin("quillmere-bus-bin"), runtime("quillmere-bus-run");
    ASSERT_FALSE(home.path.empty() || bin.path.empty() || runtime.path.empty());
    ::chmod(runtime.path.c_str(), 0700);
    // A dbus-launch that notes how it was asked and finds no bus.
    const std::string asked = home.path + "/dbus-launch-asked";
    const std::string launcher = bin.path + "/dbus-launch";
    std::ofstream(launcher) << "#!/bin/sh\necho \"$@\" > '" << asked << "'\nexit 1\n";
    ASSERT_EQ(::chmod(launcher.c_str(), 0755), 0);
    const char *path = std::getenv("PATH");

    const Unset noAddress("DBUS_SESSION_BUS_ADDRESS");
    const pid_t program =
        spawn(kProgram, {},
              {"DISPLAY=" + server.display, "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=", "HOME=" + home.path,
               "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=" + runtime.path, "XSCREENSAVER_WINDOW=",
               "LANGUAGE=", "LANG=C.UTF-8", "PATH=" + bin.path + ":" + (path ? path : "/usr/bin:/bin")});
    ASSERT_GT(program, 0);
    StopAtEnd stopper{program};

    // The introduction screen comes, and dbus-launch was asked for the bus.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    bool mapped = false;
    while (!(mapped && contents(asked).find("--autolaunch") != std::string::npos) && msLeft(deadline) > 0) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> e(x.nextEvent(std::min(50, msLeft(deadline))),
                                                                     &std::free);
        mapped = mapped || (e && (e->response_type & 0x7f) == XCB_MAP_NOTIFY);
    }
    EXPECT_TRUE(mapped) << "the introduction screen did not come";
    EXPECT_NE(contents(asked).find("--autolaunch"), std::string::npos) << "dbus-launch was not asked: "
                                                                        << contents(asked);
}
