#include "x_server.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace xtest;

namespace {
using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

const std::string kProgram = std::string(QUILLMERE_BIN_DIR) + "/quillmere";

// A home of the test's own, removed afterwards.
struct Home : ScratchFolder
{
    Home() : ScratchFolder("quillmere-x11-home") {}
    // Settings as a user's earlier session left them.
    void remember(const std::string &settings) const
    {
        ::mkdir((path + "/.config").c_str(), 0700);
        ::mkdir((path + "/.config/quillmere").c_str(), 0700);
        std::ofstream(path + "/.config/quillmere/quillmere.conf") << settings;
    }
};

// The window `w` is transient for, or 0.
xcb_window_t transientFor(Connection &x, xcb_window_t w)
{
    xcb_get_property_reply_t *p = xcb_get_property_reply(
        x.c, xcb_get_property(x.c, 0, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t owner = 0;
    if (p && xcb_get_property_value_length(p) == 4)
        owner = *static_cast<xcb_window_t *>(xcb_get_property_value(p));
    std::free(p);
    return owner;
}

// The colours the screen shows in `r` outside `except`, each with how many
// pixels show it: what a person sees there, read from the root window.
std::map<uint32_t, int> coloursOnScreen(Connection &x, const xcb_rectangle_t &r, const xcb_rectangle_t &except = {})
{
    std::map<uint32_t, int> colours;
    xcb_get_image_reply_t *image = xcb_get_image_reply(
        x.c, xcb_get_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, x.screen->root, r.x, r.y, r.width, r.height, ~0u),
        nullptr);
    if (!image)
        return colours;
    const uint8_t *data = xcb_get_image_data(image);
    for (int y = 0; y < r.height; ++y)
        for (int x0 = 0; x0 < r.width; ++x0) {
            const int sx = r.x + x0, sy = r.y + y;
            if (sx >= except.x && sx < except.x + except.width && sy >= except.y && sy < except.y + except.height)
                continue;
            const uint8_t *p = data + (std::size_t(y) * r.width + x0) * 4;
            ++colours[uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16];
        }
    std::free(image);
    return colours;
}

uint32_t mostShown(const std::map<uint32_t, int> &colours)
{
    return std::max_element(colours.begin(), colours.end(),
                            [](const auto &a, const auto &b) { return a.second < b.second; })
        ->first;
}

} // namespace

// What the program cannot use or keep is told in a message box as it starts:
// a remembered list it can no longer use, settings it may not write (a link
// to the user's .bashrc, which stays as it was), no home folder at all. The
// box comes over the introduction screen, is drawn (its text and button, not
// an empty rectangle) and takes the keyboard, so that Return closes it.
TEST(StartUpMessageOnX, WhatCannotBeUsedOrKeptIsToldInADrawnBoxThatReturnCloses)
{
    Xvfb server("1024x768x24");
    if (server.display.empty())
        GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb)";
    if (findProgram("xdotool").empty())
        GTEST_SKIP() << "xdotool is not installed (apt-get install xdotool)";
    Connection x(server.display);
    ASSERT_TRUE(x.ok());
    x.watchTopLevelWindows();

    const std::string bashrc = "export EDITOR=nano\n";
    const struct
    {
        const char *why;
        std::function<void(const Home &)> arrange;
        bool withoutHome = false;
    } cases[] = {
        {"a list no longer a text file", [](const Home &h) { h.remember("[General]\nwordList=/bin/ls\n"); }},
        {"a list no longer there", [](const Home &h) { h.remember("[General]\nwordList=/nonexistent/words.txt\n"); }},
        {"settings that are a link to .bashrc",
         [&bashrc](const Home &h) {
             h.remember("");
             std::ofstream(h.path + "/.bashrc") << bashrc;
             const std::string conf = h.path + "/.config/quillmere/quillmere.conf";
             ::unlink(conf.c_str());
             ASSERT_EQ(::symlink((h.path + "/.bashrc").c_str(), conf.c_str()), 0);
         }},
        {"no home folder", [](const Home &) {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        Home home;
        ASSERT_FALSE(home.path.empty());
        c.arrange(home);
        // As a user's session starts it without HOME: the variable not set at all.
        const std::vector<std::string> unset =
            c.withoutHome ? std::vector<std::string>{"-u", "HOME", kProgram} : std::vector<std::string>{kProgram};
        const pid_t program =
            spawn("/usr/bin/env", unset,
                  {"DISPLAY=" + server.display, "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=", "HOME=" + home.path,
                   "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XSCREENSAVER_WINDOW=", "LANGUAGE=", "LANG=C.UTF-8"});
        ASSERT_GT(program, 0);
        StopAtEnd stopper{program};

        // The box: a window mapped for another of the program's windows.
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        xcb_window_t box = 0;
        while (!box && msLeft(deadline) > 0) {
            Event e(x.nextEvent(msLeft(deadline)), &std::free);
            if (e && (e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t *>(e.get())->window;
                if (transientFor(x, w) != 0)
                    box = w;
            }
        }
        ASSERT_NE(box, 0u) << "no message box came";
        const std::optional<xcb_rectangle_t> where = x.geometry(box);
        ASSERT_TRUE(where.has_value());

        const xcb_window_t owner = transientFor(x, box);
        const std::optional<xcb_rectangle_t> around = x.geometry(owner);
        ASSERT_TRUE(around.has_value());

        // Drawn on the screen and given the keyboard. Drawn: text and a
        // button in the box's own background, which is not the screen's
        // beneath (a box never drawn shows one colour, or what was there).
        const auto drawn = [&] {
            const std::map<uint32_t, int> inBox = coloursOnScreen(x, *where);
            const std::map<uint32_t, int> beneath = coloursOnScreen(x, *around, *where);
            return inBox.size() >= 16 && !beneath.empty() && mostShown(inBox) != mostShown(beneath);
        };
        while (!(drawn() && x.inputFocus() == box) && msLeft(deadline) > 0)
            Event(x.nextEvent(std::min(50, msLeft(deadline))), &std::free);
        EXPECT_TRUE(drawn()) << "the box is not drawn on the screen";
        ASSERT_EQ(x.inputFocus(), box) << "the box does not have the keyboard";

        // Return closes it: its window goes.
        ASSERT_EQ(std::system(("DISPLAY=" + server.display + " xdotool key Return >/dev/null 2>&1").c_str()), 0);
        bool gone = false;
        while (!gone && msLeft(deadline) > 0) {
            Event e(x.nextEvent(msLeft(deadline)), &std::free);
            const uint8_t type = e ? e->response_type & 0x7f : 0;
            gone = (type == XCB_UNMAP_NOTIFY && reinterpret_cast<xcb_unmap_notify_event_t *>(e.get())->window == box) ||
                   (type == XCB_DESTROY_NOTIFY && reinterpret_cast<xcb_destroy_notify_event_t *>(e.get())->window == box);
        }
        EXPECT_TRUE(gone) << "Return did not close the box";
        int status = 0;
        EXPECT_EQ(::waitpid(program, &status, WNOHANG), 0) << "the program did not go on after the message";
        std::ifstream rc(home.path + "/.bashrc");
        if (rc) {
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(rc), std::istreambuf_iterator<char>()), bashrc);
        }
    }
}
