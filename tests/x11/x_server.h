#pragma once
// A private X server (Xvfb) for tests that need a real one, and the program
// started on it. Everything waits on file descriptors with a deadline: no
// test sleeps.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char **environ;

namespace xtest {

inline std::string findProgram(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = all.find(':', start);
        const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = dir + "/" + name;
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return std::string();
}

// Starts `path` with `args` and this environment plus `extra` (which wins);
// its output goes to `outputFile`, or nowhere.
inline pid_t spawn(const std::string &path, const std::vector<std::string> &args,
                   const std::vector<std::string> &extra, const std::string &outputFile = "/dev/null",
                   int keepFd = -1)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string s = *e;
        bool replaced = false;
        for (const std::string &x : extra)
            replaced = replaced || s.compare(0, s.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        if (!replaced)
            env.push_back(s);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char *> argv{const_cast<char *>(path.c_str())};
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    (void)keepFd; // inherited as it is (not close-on-exec)
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits up to `ms` for the child to end; its exit status, or nothing while
// it still runs.
inline std::optional<int> waitForExit(pid_t pid, int ms)
{
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        ::poll(&p, 1, ms);
        ::close(pidfd);
    }
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, pidfd >= 0 ? WNOHANG : 0);
    if (done != pid)
        return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    if (!waitForExit(pid, 5000)) {
        ::kill(pid, SIGKILL);
        waitForExit(pid, 5000);
    }
}

// A folder of the test's own under /tmp, removed with all in it afterwards;
// an empty path when none could be made.
struct ScratchFolder
{
    explicit ScratchFolder(const std::string &prefix)
    {
        std::string name = "/tmp/" + prefix + "-XXXXXX";
        if (::mkdtemp(name.data()))
            path = name;
    }
    ~ScratchFolder()
    {
        if (!path.empty())
            std::system(("rm -rf '" + path + "'").c_str());
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    std::string path;
};

// Stops the process it holds when it goes out of scope.
struct StopAtEnd
{
    pid_t pid;
    ~StopAtEnd() { stop(pid); }
};

using Clock = std::chrono::steady_clock;

// Milliseconds until `deadline`, never fewer than none.
inline int msLeft(Clock::time_point deadline)
{
    return int(std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
}

// Xvfb on a display number of its own choosing (-displayfd).
class Xvfb
{
public:
    // Empty display: Xvfb is not installed or did not start.
    explicit Xvfb(const std::string &screen)
    {
        const std::string xvfb = findProgram("Xvfb");
        if (xvfb.empty())
            return;
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        // -noreset: the server keeps its state (monitors set with xrandr) when
        // its last client leaves.
        m_pid = spawn(xvfb,
                      {"-displayfd", std::to_string(fds[1]), "-noreset", "-screen", "0", screen, "-nolisten", "tcp"},
                      {}, "/dev/null", fds[1]);
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (m_pid > 0 && ::poll(&p, 1, 15000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty())
            display = ":" + number;
    }
    ~Xvfb() { stop(m_pid); }
    std::string display;

private:
    pid_t m_pid = -1;
};

// A client connection of the test's own.
class Connection
{
public:
    explicit Connection(const std::string &display)
    {
        c = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(c))
            return;
        screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    }
    ~Connection() { xcb_disconnect(c); }
    bool ok() const { return screen != nullptr && !xcb_connection_has_error(c); }

    // From now on the top-level windows' comings and goings (MapNotify,
    // UnmapNotify, DestroyNotify of the root's children) arrive as events.
    void watchTopLevelWindows()
    {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }

    // The next event, waiting up to `ms`; null when none came.
    xcb_generic_event_t *nextEvent(int ms)
    {
        if (xcb_generic_event_t *e = xcb_poll_for_event(c))
            return e;
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return nullptr;
        return xcb_poll_for_event(c);
    }

    std::optional<xcb_rectangle_t> geometry(xcb_window_t w)
    {
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        if (!g)
            return std::nullopt;
        const xcb_rectangle_t r{g->x, g->y, g->width, g->height};
        std::free(g);
        return r;
    }

    // The window that has the keyboard.
    xcb_window_t inputFocus()
    {
        xcb_get_input_focus_reply_t *f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        const xcb_window_t w = f ? f->focus : 0;
        std::free(f);
        return w;
    }

    // The root's children from the bottom of the stack to its top.
    std::vector<xcb_window_t> stackingOrder()
    {
        std::vector<xcb_window_t> order;
        xcb_query_tree_reply_t *t = xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
        if (!t)
            return order;
        const xcb_window_t *children = xcb_query_tree_children(t);
        order.assign(children, children + xcb_query_tree_children_length(t));
        std::free(t);
        return order;
    }

    xcb_connection_t *c = nullptr;
    xcb_screen_t *screen = nullptr;
};

} // namespace xtest
