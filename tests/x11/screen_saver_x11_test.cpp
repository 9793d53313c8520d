/*
 * Runs the real program as a screen saver on a private Xvfb server and judges it from outside, by
 * what a second X connection sees of its windows. One test plays the daemon: it makes a host
 * window, hands over its id, resizes it and destroys it. The other splits the screen into two
 * monitors and waits until both are covered. Both react to map and configure events but then ask
 * the server for the current geometry, and both watch for events before the program starts, so its
 * first window is not missed.
 */
#include "x_server.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

using namespace xtest;

namespace {

const std::string kProgram = std::string(QUILLMERE_BIN_DIR) + "/quillmere";

// The program on the test's X server, with a home of its own.
pid_t startProgram(const std::string &display, const std::vector<std::string> &args)
{
    // The emptied variables keep the caller's own session out: no Wayland display and no inherited
    // saver window, so a window id can come only from the arguments.
    return spawn(kProgram, args,
                 {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=", "HOME=/nonexistent",
                  "XDG_DATA_HOME=", "XSCREENSAVER_WINDOW="});
}

// Runs a command with DISPLAY set; its exit status.
int runOn(const std::string &display, const std::string &command)
{
    // Compare the result with 0 only: std::system gives a wait status, in which an exit code of 1
    // is 256 on Linux. In a pipeline the DISPLAY prefix reaches the first command alone, so the X
    // client has to come first.
    return std::system(("DISPLAY=" + display + " " + command + " >/dev/null 2>&1").c_str());
}
} // namespace

TEST(ScreenSaverOnX, WindowIdModuleFillsItsWindowFollowsItsSizeAndEndsWhenItIsDestroyed)
{
    Xvfb server("1024x768x24");
    if (server.display.empty())
        GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb)";
    Connection x(server.display);
    ASSERT_TRUE(x.ok());

    // The daemon's window, as a screen-saver daemon would make it.
    const xcb_window_t host = xcb_generate_id(x.c);
    // The values must stand in the order of their mask bits, back pixel before event mask.
    // Substructure notify is what reports the mapping and resizing of windows that the program
    // puts inside the host.
    const uint32_t values[] = {x.screen->black_pixel, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_create_window(x.c, XCB_COPY_FROM_PARENT, host, x.screen->root, 0, 0, 400, 300, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, x.screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    xcb_map_window(x.c, host);
    // Requests wait in xcb's buffer until flushed; the host has to be sent to the server before
    // the program is told its id.
    xcb_flush(x.c);

    char id[32];
    std::snprintf(id, sizeof id, "0x%x", host);
    const pid_t program = startProgram(server.display, {"--screensaver", "--window-id", id});
    ASSERT_GT(program, 0);
    StopAtEnd stopper{program};

    // Its window appears inside the host, at the host's size...
    const auto waitForChild = [&](uint16_t width, uint16_t height) {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        while (msLeft(deadline) > 0) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> e(x.nextEvent(msLeft(deadline)), &std::free);
            if (!e)
                continue;
            // The top bit only marks an event sent by another client, so it is masked off before
            // comparing types.
            const uint8_t type = e->response_type & 0x7f;
            xcb_window_t child = 0;
            if (type == XCB_MAP_NOTIFY)
                child = reinterpret_cast<xcb_map_notify_event_t *>(e.get())->window;
            else if (type == XCB_CONFIGURE_NOTIFY)
                child = reinterpret_cast<xcb_configure_notify_event_t *>(e.get())->window;
            if (child == 0 || child == host)
                continue;
            // The size is asked for afresh because an event may already be out of date; position
            // 0,0 is relative to the host.
            const std::optional<xcb_rectangle_t> g = x.geometry(child);
            if (g && g->x == 0 && g->y == 0 && g->width == width && g->height == height)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(waitForChild(400, 300)) << "no window of the program filled the host";

    // ...and follows it when the daemon resizes it.
    const uint32_t size[] = {640, 480};
    xcb_configure_window(x.c, host, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(x.c);
    EXPECT_TRUE(waitForChild(640, 480)) << "the program's window did not follow the host's new size";

    // The daemon destroys its window: the module ends, with status 0, at once.
    xcb_destroy_window(x.c, host);
    xcb_flush(x.c);
    const std::optional<int> status = waitForExit(program, 5000);
    ASSERT_TRUE(status.has_value()) << "the program outlived its window";
    // The process has ended and its number may be given to another, so the stopper must not keep
    // it.
    stopper.pid = -1;
    EXPECT_EQ(*status, 0);
}

TEST(ScreenSaverOnX, FullScreenSaverCoversEveryMonitor)
{
    Xvfb server("1600x600x24");
    if (server.display.empty())
        GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb)";
    if (findProgram("xrandr").empty())
        GTEST_SKIP() << "xrandr is not installed (apt-get install x11-xserver-utils)";
    // Two monitors side by side on the one screen.
    ASSERT_EQ(runOn(server.display, "xrandr --setmonitor LEFT 800/211x600/158+0+0 screen"), 0);
    // The screen's output already belongs to LEFT, so RIGHT is given none. Each is 800 pixels
    // wide, and RIGHT starts at 800.
    ASSERT_EQ(runOn(server.display, "xrandr --setmonitor RIGHT 800/211x600/158+800+0 none"), 0);
    ASSERT_EQ(runOn(server.display, "xrandr --listmonitors | grep -q '^Monitors: 2$'"), 0);
    const xcb_rectangle_t monitors[] = {{0, 0, 800, 600}, {800, 0, 800, 600}};

    Connection x(server.display);
    ASSERT_TRUE(x.ok());
    x.watchTopLevelWindows();

    const pid_t program = startProgram(server.display, {"--screensaver"});
    ASSERT_GT(program, 0);
    StopAtEnd stopper{program};

    // Whether the program's mapped top-level windows together cover `m`.
    std::vector<xcb_rectangle_t> shown;
    // One window has to contain the whole monitor; two that cover half each do not count. A single
    // window of 1600x600 at 0,0 covers both: for the right one, 0 + 1600 >= 800 + 800.
    const auto covers = [&](const xcb_rectangle_t &m) {
        for (const xcb_rectangle_t &r : shown)
            if (r.x <= m.x && r.y <= m.y && r.x + r.width >= m.x + m.width && r.y + r.height >= m.y + m.height)
                return true;
        return false;
    };
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    bool both = false;
    while (!both && msLeft(deadline) > 0) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> e(x.nextEvent(msLeft(deadline)), &std::free);
        if (!e)
            continue;
        const uint8_t type = e->response_type & 0x7f;
        if (type != XCB_MAP_NOTIFY && type != XCB_CONFIGURE_NOTIFY)
            continue;
        // Look again at every mapped top-level window.
        shown.clear();
        // The list is rebuilt from the server's present state each time, so a window that has
        // since moved or been unmapped no longer counts.
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(x.c, xcb_query_tree(x.c, x.screen->root), nullptr);
        ASSERT_NE(tree, nullptr);
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int k = 0; k < xcb_query_tree_children_length(tree); ++k) {
            xcb_get_window_attributes_reply_t *a =
                xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, children[k]), nullptr);
            // A window can vanish between the two queries; its reply is then null and it is passed
            // over.
            const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(a);
            if (viewable)
                if (const std::optional<xcb_rectangle_t> g = x.geometry(children[k]))
                    shown.push_back(*g);
        }
        std::free(tree);
        both = covers(monitors[0]) && covers(monitors[1]);
    }
    // After a timeout, `shown` still holds the last look, so these two checks tell which monitor
    // was left bare.
    EXPECT_TRUE(covers(monitors[0])) << "the left monitor is not covered";
    EXPECT_TRUE(covers(monitors[1])) << "the right monitor is not covered";
}
