// Start-up time and memory of quillmere against a bare Qt Widgets window.
//
//   bench_startup [--runs N] [--program PATH] [--bare PATH]
//
// Needs an X server: the one in DISPLAY, or else an Xvfb (1920 x 1080) that
// the benchmark starts itself; and xdotool for the click that brings up the
// main screen. Both programs run on Qt's xcb platform, as on a desktop.
//
// Time: from just before the child process is spawned to the moment the X
// server reports its first top-level window mapped (a MapNotify on the root
// window, which the benchmark watches with SubstructureNotify). Neither
// program is changed or told it is measured; the same event ends both
// measurements. The two programs alternate, A B then B A, so that a slow
// stretch of the machine falls on both; medians are compared.
//
// Memory: VmRSS from /proc of quillmere waiting at its first question (after
// "Let's get on with it..." is clicked and the main screen has settled), and
// of the bare window once shown, both on the same screen.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char **environ;

namespace {
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string selfFolder()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    std::string p(buf, size_t(n));
    return p.substr(0, p.rfind('/'));
}

// The environment for the children: this one with the X display chosen and
// Qt's platform left to its default (xcb).
std::vector<std::string> childEnvironment(const std::string &display)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string s = *e;
        if (s.rfind("DISPLAY=", 0) == 0 || s.rfind("QT_QPA_PLATFORM=", 0) == 0)
            continue;
        env.push_back(s);
    }
    env.push_back("DISPLAY=" + display);
    return env;
}

pid_t spawn(const std::string &path, const std::vector<std::string> &args, const std::vector<std::string> &env)
{
    std::vector<char *> argv{const_cast<char *>(path.c_str())};
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const std::string &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status;
    ::waitpid(pid, &status, 0);
}

long rssKiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The X server's root window, watched for windows being mapped.
class RootWatch
{
public:
    bool connect(const std::string &display)
    {
        int screenNumber = 0;
        m_c = xcb_connect(display.c_str(), &screenNumber);
        if (xcb_connection_has_error(m_c))
            return false;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int k = 0; k < screenNumber; ++k)
            xcb_screen_next(&it);
        m_screen = it.data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        return true;
    }
    ~RootWatch()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }
    int width() const { return m_screen->width_in_pixels; }
    int height() const { return m_screen->height_in_pixels; }

    // Drops what happened so far (windows of earlier runs going away).
    void drain()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_c))
            std::free(e);
    }

    // Waits for the next top-level window to be mapped; its id, or 0 after the timeout.
    xcb_window_t nextMapped(double timeoutMs, Clock::time_point &when)
    {
        const Clock::time_point end = Clock::now() + std::chrono::microseconds(long(timeoutMs * 1000));
        for (;;) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
                const auto type = e->response_type & 0x7f;
                if (type == XCB_MAP_NOTIFY) {
                    auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
                    if (!m->override_redirect) {
                        when = Clock::now();
                        const xcb_window_t w = m->window;
                        std::free(e);
                        return w;
                    }
                }
                std::free(e);
            }
            const double left = ms(end - Clock::now());
            if (left <= 0 || xcb_connection_has_error(m_c))
                return 0;
            pollfd p{xcb_get_file_descriptor(m_c), POLLIN, 0};
            ::poll(&p, 1, int(std::ceil(left)));
        }
    }

    bool origin(xcb_window_t w, int &x, int &y)
    {
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr);
        if (!g)
            return false;
        x = g->x;
        y = g->y;
        std::free(g);
        return true;
    }

private:
    xcb_connection_t *m_c = nullptr;
    xcb_screen_t *m_screen = nullptr;
};

// An Xvfb of our own when no display is given.
struct OwnServer
{
    pid_t pid = -1;
    std::string display;

    bool start()
    {
        for (int n = 90; n < 120; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            struct stat st;
            if (::stat(socket.c_str(), &st) == 0)
                continue;
            display = ":" + std::to_string(n);
            pid = spawn("/usr/bin/Xvfb", {display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"},
                        childEnvironment(display));
            for (int k = 0; pid > 0 && k < 100; ++k) {
                if (::stat(socket.c_str(), &st) == 0)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return false;
        }
        return false;
    }
    ~OwnServer() { stop(pid); }
};

struct Program
{
    std::string name, path;
    std::vector<double> times;
};

bool timeOne(Program &p, RootWatch &x, const std::vector<std::string> &env)
{
    x.drain();
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = spawn(p.path, {}, env);
    Clock::time_point mapped;
    const bool ok = pid > 0 && x.nextMapped(10000, mapped) != 0;
    if (ok)
        p.times.push_back(ms(mapped - t0));
    stop(pid);
    return ok;
}

bool run(const std::string &cmd) { return std::system(cmd.c_str()) == 0; }
} // namespace

int main(int argc, char **argv)
{
    int runs = 20;
    const std::string here = selfFolder();
    Program quill{"quillmere", here + "/quillmere", {}};
    Program bare{"bare Qt window", here + "/bench_bare_window", {}};
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string a = argv[k];
        if (a == "--runs")
            runs = std::max(1, std::atoi(argv[k + 1]));
        else if (a == "--program")
            quill.path = argv[k + 1];
        else if (a == "--bare")
            bare.path = argv[k + 1];
    }

    OwnServer server;
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    if (display.empty()) {
        if (!server.start()) {
            std::fprintf(stderr, "bench_startup: no DISPLAY and Xvfb could not be started (apt-get install xvfb)\n");
            return 1;
        }
        display = server.display;
    }
    RootWatch x;
    if (!x.connect(display)) {
        std::fprintf(stderr, "bench_startup: cannot connect to the X server %s\n", display.c_str());
        return 1;
    }
    const std::vector<std::string> env = childEnvironment(display);
    std::printf("X display %s, screen %d x %d, %d runs of each, alternating\n", display.c_str(), x.width(),
                x.height(), runs);

    // One run of each first, not counted: the files are then in the cache for both.
    Program warm = quill, warmBare = bare;
    if (!timeOne(warm, x, env) || !timeOne(warmBare, x, env)) {
        std::fprintf(stderr, "bench_startup: a program did not map a window within 10 s\n");
        return 1;
    }
    for (int k = 0; k < runs; ++k) {
        Program &first = k % 2 ? bare : quill;
        Program &second = k % 2 ? quill : bare;
        if (!timeOne(first, x, env) || !timeOne(second, x, env)) {
            std::fprintf(stderr, "bench_startup: a program did not map a window within 10 s\n");
            return 1;
        }
    }
    const double mq = median(quill.times), mb = median(bare.times);
    std::printf("time to the first window mapped (median of %d, ms): quillmere %.1f, bare window %.1f, ratio %.3f "
                "(goal <= 1.15)\n",
                runs, mq, mb, mq / mb);
    std::printf("  quillmere min %.1f max %.1f; bare window min %.1f max %.1f\n",
                *std::min_element(quill.times.begin(), quill.times.end()),
                *std::max_element(quill.times.begin(), quill.times.end()),
                *std::min_element(bare.times.begin(), bare.times.end()),
                *std::max_element(bare.times.begin(), bare.times.end()));

    // Memory: three runs of each, medians.
    std::vector<double> rssQuestion, rssBare;
    for (int k = 0; k < 3; ++k) {
        x.drain();
        pid_t pid = spawn(bare.path, {}, env);
        Clock::time_point when;
        if (pid > 0 && x.nextMapped(10000, when)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            rssBare.push_back(rssKiB(pid) / 1024.0);
        }
        stop(pid);

        x.drain();
        pid = spawn(quill.path, {}, env);
        const xcb_window_t intro = pid > 0 ? x.nextMapped(10000, when) : 0;
        int ix = 0, iy = 0;
        if (intro && x.origin(intro, ix, iy)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // "Let's get on with it...": 120, 4560 twips, 3015 x 495, 15 twips to the pixel.
            const int bx = ix + (120 + 3015 / 2) / 15, by = iy + (4560 + 495 / 2) / 15;
            const std::string click = "DISPLAY=" + display + " xdotool mousemove " + std::to_string(bx) + " " +
                                      std::to_string(by) + " click 1";
            if (run(click) && x.nextMapped(10000, when)) {
                // The start-up speed test and the clearing of the window come first.
                std::this_thread::sleep_for(std::chrono::milliseconds(2500));
                rssQuestion.push_back(rssKiB(pid) / 1024.0);
            } else {
                std::fprintf(stderr, "bench_startup: the main screen did not appear (is xdotool installed?)\n");
            }
        }
        stop(pid);
    }
    if (!rssQuestion.empty() && !rssBare.empty())
        std::printf("resident memory (VmRSS, median of %zu, MiB): quillmere at a waiting question %.1f (goal < 40), "
                    "bare window %.1f\n",
                    rssQuestion.size(), median(rssQuestion), median(rssBare));
    return 0;
}
