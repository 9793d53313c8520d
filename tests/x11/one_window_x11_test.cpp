#include "x_server.h"

#include <algorithm>
#include <cstring>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace xtest;

namespace {
using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

const std::string kProgram = std::string(QUILLMERE_BIN_DIR) + "/quillmere";

// A user's session on the test's own X server: a home and a runtime folder
// of its own, the program started as from the desktop's menu.
class Session
{
public:
    explicit Session(const std::string &display) : m_display(display)
    {
        if (!m_runtime.path.empty())
            ::chmod(m_runtime.path.c_str(), 0700);
    }
    bool ok() const { return !m_home.path.empty() && !m_runtime.path.empty(); }

    pid_t start(const std::vector<std::string> &args = {}) const
    {
        return spawn(kProgram, args,
                     {"DISPLAY=" + m_display, "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=", "HOME=" + m_home.path,
                      "XDG_RUNTIME_DIR=" + m_runtime.path, "XDG_CONFIG_HOME=", "XDG_DATA_HOME=",
                      "XSCREENSAVER_WINDOW=", "LANGUAGE=", "LANG=C.UTF-8"});
    }

private:
    std::string m_display;
    ScratchFolder m_home{"quillmere-one-window-home"};
    ScratchFolder m_runtime{"quillmere-one-window-runtime"};
};

// The next top-level window mapped that a window manager would manage (not
// a menu or a tooltip; with `anyKind`, any), or 0 when none comes by the
// deadline.
xcb_window_t nextWindowShown(Connection &x, Clock::time_point deadline, bool anyKind = false)
{
    while (msLeft(deadline) > 0) {
        Event e(x.nextEvent(msLeft(deadline)), &std::free);
        if (!e || (e->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(e.get());
        if (anyKind || !map->override_redirect)
            return map->window;
    }
    return 0;
}

// Whether `w` has the keyboard and stands above `other`.
bool inFrontOf(Connection &x, xcb_window_t w, xcb_window_t other)
{
    const std::vector<xcb_window_t> order = x.stackingOrder();
    const auto at = [&order](xcb_window_t v) { return std::find(order.begin(), order.end(), v) - order.begin(); };
    return x.inputFocus() == w && at(w) > at(other);
}

// A window of another program over the whole screen, with the keyboard.
xcb_window_t coverWithAnotherWindow(Connection &x)
{
    const xcb_window_t cover = xcb_generate_id(x.c);
    xcb_create_window(x.c, XCB_COPY_FROM_PARENT, cover, x.screen->root, 0, 0, x.screen->width_in_pixels,
                      x.screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, x.screen->root_visual, 0,
                      nullptr);
    xcb_map_window(x.c, cover);
    xcb_set_input_focus(x.c, XCB_INPUT_FOCUS_POINTER_ROOT, cover, XCB_CURRENT_TIME);
    xcb_flush(x.c);
    return cover;
}
} // namespace

// A child double-clicks the icon again: no second window, the running one
// comes to the front, and the second start ends at once. A copy killed in the
// middle of its run leaves its socket behind, which stops no later start; the
// screen savers run alongside a running program as before.
TEST(OneWindowOnX, StartedAgainTheRunningWindowComesToTheFrontAndNoSecondOneOpens)
{
    Xvfb server("1024x768x24");
    if (server.display.empty())
        GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb)";
    Connection x(server.display);
    ASSERT_TRUE(x.ok());
    x.watchTopLevelWindows();
    Session session(server.display);
    ASSERT_TRUE(session.ok());
    const auto deadline = [] { return Clock::now() + std::chrono::seconds(30); };

    const pid_t first = session.start();
    ASSERT_GT(first, 0);
    StopAtEnd stopFirst{first};
    const xcb_window_t intro = nextWindowShown(x, deadline());
    ASSERT_NE(intro, 0u) << "the program showed no window";

    // Once the program has given its window the keyboard, another
    // program's window comes over it and takes the keyboard.
    const auto waitUntil = [&x](const std::function<bool()> &seen) {
        const Clock::time_point by = Clock::now() + std::chrono::seconds(30);
        while (!seen() && msLeft(by) > 0)
            Event(x.nextEvent(std::min(50, msLeft(by))), &std::free);
        return seen();
    };
    ASSERT_TRUE(waitUntil([&] { return x.inputFocus() == intro; })) << "the window never had the keyboard";
    const xcb_window_t cover = coverWithAnotherWindow(x);
    ASSERT_EQ(nextWindowShown(x, deadline()), cover);
    ASSERT_TRUE(waitUntil([&] { return inFrontOf(x, cover, intro); }));

    const pid_t second = session.start();
    ASSERT_GT(second, 0);
    StopAtEnd stopSecond{second};
    EXPECT_EQ(waitForExit(second, 30000), std::optional<int>(0)) << "the second start did not end by itself";
    EXPECT_TRUE(waitUntil([&] { return inFrontOf(x, intro, cover); }))
        << "the running window did not come to the front";
    // No window of a second program: nothing else was shown meanwhile.
    EXPECT_EQ(nextWindowShown(x, Clock::now()), 0u);

    // Killed, it leaves its socket behind: the next start is a program of its
    // own, and the one after that brings it to the front.
    ::kill(first, SIGKILL);
    ASSERT_TRUE(waitForExit(first, 30000).has_value());
    const pid_t third = session.start();
    StopAtEnd stopThird{third};
    const xcb_window_t again = nextWindowShown(x, deadline());
    ASSERT_NE(again, 0u) << "after a crash the program did not start";
    const pid_t fourth = session.start();
    StopAtEnd stopFourth{fourth};
    EXPECT_EQ(waitForExit(fourth, 30000), std::optional<int>(0));
    EXPECT_FALSE(waitForExit(third, 0).has_value()) << "the program started after the crash ended";

    // The screen saver runs beside it, over the whole screen (a window no
    // window manager may move).
    const pid_t saver = session.start({"--screensaver"});
    StopAtEnd stopSaver{saver};
    EXPECT_NE(nextWindowShown(x, deadline(), true), 0u) << "the screen saver showed no window";
    EXPECT_FALSE(waitForExit(saver, 0).has_value()) << "the screen saver did not run alongside";
}

namespace {
xcb_atom_t atom(Connection &x, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(x.c, xcb_intern_atom(x.c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// The first 32-bit value of a window's property, or 0.
uint32_t cardinal(Connection &x, xcb_window_t w, const char *property)
{
    xcb_get_property_reply_t *p =
        xcb_get_property_reply(x.c, xcb_get_property(x.c, 0, w, atom(x, property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
                               nullptr);
    uint32_t value = 0;
    if (p && xcb_get_property_value_length(p) == 4)
        value = *static_cast<uint32_t *>(xcb_get_property_value(p));
    std::free(p);
    return value;
}

// The window of `pid` that the window manager manages, or 0.
xcb_window_t managedWindowOf(Connection &x, pid_t pid)
{
    xcb_get_property_reply_t *p = xcb_get_property_reply(
        x.c, xcb_get_property(x.c, 0, x.screen->root, atom(x, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1024), nullptr);
    xcb_window_t found = 0;
    if (p) {
        const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(p));
        for (int k = 0; k < xcb_get_property_value_length(p) / 4 && !found; ++k)
            if (pid_t(cardinal(x, windows[k], "_NET_WM_PID")) == pid)
                found = windows[k];
    }
    std::free(p);
    return found;
}

// The process whose window the window manager says is active, or 0.
pid_t activeProcess(Connection &x)
{
    const xcb_window_t active = cardinal(x, x.screen->root, "_NET_ACTIVE_WINDOW");
    return active ? pid_t(cardinal(x, active, "_NET_WM_PID")) : 0;
}
} // namespace

// On a desktop with a window manager (openbox), which decides what comes to
// the front: a second start makes the running program's window the active
// one again, un-minimised, after another program's window was made active.
TEST(OneWindowOnX, UnderAWindowManagerTheRunningWindowBecomesTheActiveOneAgain)
{
    Xvfb server("1024x768x24");
    if (server.display.empty())
        GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb)";
    const std::string openbox = findProgram("openbox"), xdotool = findProgram("xdotool"), xlogo = findProgram("xlogo");
    if (openbox.empty() || xdotool.empty() || xlogo.empty())
        GTEST_SKIP() << "openbox, xdotool or xlogo is not installed (scripts/install-desktop-tools.sh)";
    Connection x(server.display);
    ASSERT_TRUE(x.ok());
    Session session(server.display);
    ASSERT_TRUE(session.ok());
    ScratchFolder wmHome("quillmere-one-window-wm");
    const pid_t wm = spawn(openbox, {"--sm-disable"},
                           {"DISPLAY=" + server.display, "HOME=" + wmHome.path, "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR="});
    StopAtEnd stopWm{wm};
    const auto waitUntil = [&x](const std::function<bool()> &seen) {
        const Clock::time_point by = Clock::now() + std::chrono::seconds(30);
        while (!seen() && msLeft(by) > 0)
            Event(x.nextEvent(std::min(50, msLeft(by))), &std::free);
        return seen();
    };
    ASSERT_TRUE(waitUntil([&] { return cardinal(x, x.screen->root, "_NET_SUPPORTING_WM_CHECK") != 0; }))
        << "the window manager did not start";
    const auto run = [&](const std::string &what) {
        return std::system(("DISPLAY=" + server.display + " " + xdotool + " " + what + " >/dev/null 2>&1").c_str());
    };

    // Managed by the window manager (which may have started managing only
    // after the window was shown, and then leaves it unfocused), and made
    // the active one as a click on it would.
    const pid_t first = session.start();
    StopAtEnd stopFirst{first};
    ASSERT_TRUE(waitUntil([&] { return managedWindowOf(x, first) != 0; })) << "the window manager never took the window";
    const xcb_window_t window = managedWindowOf(x, first);
    ASSERT_EQ(run("windowactivate --sync " + std::to_string(window)), 0);
    ASSERT_TRUE(waitUntil([&] { return activeProcess(x) == first; })) << "the program's window never became active";

    const struct
    {
        const char *what;
        std::string aside; // what puts the program's window out of the way
    } cases[] = {
        {"another window made active", "search --sync --onlyvisible --class xlogo windowactivate --sync"},
        {"the window minimised", "windowminimize --sync " + std::to_string(window)},
    };
    const pid_t other = spawn(xlogo, {}, {"DISPLAY=" + server.display});
    StopAtEnd stopOther{other};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(run(c.aside), 0);
        ASSERT_TRUE(waitUntil([&] { return activeProcess(x) != first; }));
        const pid_t again = session.start();
        StopAtEnd stopAgain{again};
        EXPECT_EQ(waitForExit(again, 30000), std::optional<int>(0));
        EXPECT_TRUE(waitUntil([&] { return activeProcess(x) == first; }))
            << "the running window did not become the active one";
        EXPECT_EQ(cardinal(x, x.screen->root, "_NET_ACTIVE_WINDOW"), window);
    }
}
