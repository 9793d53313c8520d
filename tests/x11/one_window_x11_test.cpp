#include "x_server.h"

#include <algorithm>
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
