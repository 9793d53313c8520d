// Start-up time and memory of quillmere against a bare Qt Widgets window.
//
//   bench_startup [--runs N] [--program PATH] [--compare PATH] [--bare PATH] [--settings FILE] [--read MS]
//
// --settings FILE: the settings the first home starts with instead of none
// (children and their choices, say), for every program measured.
//
// Needs an X server: the one in DISPLAY, or else an Xvfb (1920 x 1080) that
// the benchmark starts itself; and xdotool for the click that brings up the
// main screen. Both programs run on Qt's xcb platform, as on a desktop, as a
// new user would start them (a home folder of the benchmark's own, no
// settings yet).
//
// Time: from just before the child process is spawned to the moment the X
// server reports its first top-level window mapped (a MapNotify on the root
// window, which the benchmark watches with SubstructureNotify). Neither
// program is changed or told it is measured; the same event ends both
// measurements. The programs take turns in an order that rotates every
// round, so that a slow stretch of the machine falls on each; medians are
// compared. --compare PATH times a second quillmere (another build) in the
// same turns, for a before and after in one run.
//
// The first question: --read MS after the introduction screen is mapped (the
// time a child looks at it; 500 by default), a click on "Let's get on with
// it...", and from that click to the
// last change of the question's word on the screen (the start-up speed test
// and the clearing of the window come first), read back from the X server
// every 5 ms where the word is shown; the question is taken as settled when
// nothing has changed there for 1.5 s.
//
// Memory: VmRSS from /proc of quillmere waiting at its first question, with
// the settings of a new user and then with "Read each new word aloud" on
// (speech loaded and the word said), and of the bare window once shown, all
// on the same screen.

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
#include <iterator>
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

// The environment for the children: this one with the X display chosen,
// Qt's platform left to its default (xcb) and, when given, a home folder of
// their own (with the XDG folders under it).
std::vector<std::string> childEnvironment(const std::string &display, const std::string &home = std::string())
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string s = *e;
        if (s.rfind("DISPLAY=", 0) == 0 || s.rfind("QT_QPA_PLATFORM=", 0) == 0)
            continue;
        if (!home.empty()
            && (s.rfind("HOME=", 0) == 0 || s.rfind("XDG_CONFIG_HOME=", 0) == 0 || s.rfind("XDG_DATA_HOME=", 0) == 0
                || s.rfind("XDG_CACHE_HOME=", 0) == 0))
            continue;
        env.push_back(s);
    }
    env.push_back("DISPLAY=" + display);
    if (!home.empty())
        env.push_back("HOME=" + home);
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
        int width, height;
        return geometry(w, x, y, width, height);
    }
    bool geometry(xcb_window_t w, int &x, int &y, int &width, int &height)
    {
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr);
        if (!g)
            return false;
        x = g->x;
        y = g->y;
        width = g->width;
        height = g->height;
        std::free(g);
        return true;
    }

    // The pixels of a part of a window, as the X server has them now; empty
    // when it cannot give them.
    std::string pixels(xcb_window_t w, int x, int y, int width, int height)
    {
        xcb_get_image_reply_t *r = xcb_get_image_reply(
            m_c, xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(x), int16_t(y), uint16_t(width),
                               uint16_t(height), ~0u),
            nullptr);
        if (!r)
            return std::string();
        std::string data(reinterpret_cast<const char *>(xcb_get_image_data(r)), size_t(xcb_get_image_data_length(r)));
        std::free(r);
        return data;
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
    std::vector<std::string> args;
    std::vector<double> times;
    std::vector<double> questionMs, rssQuestion, rssReadAloud;
};

bool timeOne(Program &p, RootWatch &x, const std::vector<std::string> &env)
{
    x.drain();
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = spawn(p.path, p.args, env);
    Clock::time_point mapped;
    const bool ok = pid > 0 && x.nextMapped(10000, mapped) != 0;
    if (ok)
        p.times.push_back(ms(mapped - t0));
    stop(pid);
    return ok;
}

bool run(const std::string &cmd) { return std::system(cmd.c_str()) == 0; }

bool writeFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::trunc);
    out << text;
    return bool(out);
}

// The time from the click on "Let's get on with it..." to the question's
// word settled on the main screen, in ms; -1 when it did not settle.
double waitForQuestion(RootWatch &x, xcb_window_t main, Clock::time_point clicked)
{
    int wx = 0, wy = 0, width = 0, height = 0;
    if (!x.geometry(main, wx, wy, width, height))
        return -1;
    // The word's label: 3800 twips left of the window's centre and 1500
    // above it, 7575 x 855 twips, at 15 twips to the pixel.
    const int cx = width * 15 / 2, cy = height * 15 / 2;
    const int left = std::max(0, (cx - 3800) / 15), top = std::max(0, (cy - 1500) / 15);
    const int w = std::min(7575 / 15, width - left), h = std::min(855 / 15, height - top);
    std::string last = x.pixels(main, left, top, w, h);
    Clock::time_point changed = clicked;
    // A word there at the first look (not one colour alone): the question
    // came with the window.
    bool oneColour = true;
    for (std::size_t k = 4; k + 4 <= last.size() && oneColour; k += 4)
        oneColour = last.compare(k, 4, last, 0, 4) == 0;
    if (!oneColour)
        changed = Clock::now();
    const Clock::time_point giveUp = clicked + std::chrono::seconds(20);
    while (Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::string now = x.pixels(main, left, top, w, h);
        const Clock::time_point at = Clock::now();
        if (now != last) {
            last = now;
            changed = at;
        } else if (changed != clicked && at - changed > std::chrono::milliseconds(1500)) {
            return ms(changed - clicked);
        }
    }
    return -1;
}

// Starts quillmere, clicks "Let's get on with it..." and waits for the first
// question: records the time to it and the resident memory there.
bool questionRun(Program &p, RootWatch &x, const std::vector<std::string> &env, const std::string &display,
                 std::vector<double> &rss, bool timed, int readMs)
{
    x.drain();
    const pid_t pid = spawn(p.path, {}, env);
    Clock::time_point when;
    const xcb_window_t intro = pid > 0 ? x.nextMapped(10000, when) : 0;
    int ix = 0, iy = 0;
    bool ok = false;
    if (intro && x.origin(intro, ix, iy)) {
        // The child reads the introduction screen (which reads its list once
        // it is painted) before the click.
        std::this_thread::sleep_for(std::chrono::milliseconds(readMs));
        // "Let's get on with it...": 120, 4560 twips, 3015 x 495, 15 twips to the pixel.
        const int bx = ix + (120 + 3015 / 2) / 15, by = iy + (4560 + 495 / 2) / 15;
        const std::string click = "DISPLAY=" + display + " xdotool mousemove " + std::to_string(bx) + " " +
                                  std::to_string(by) + " click 1";
        const Clock::time_point clicked = Clock::now();
        const xcb_window_t main = run(click) ? x.nextMapped(10000, when) : 0;
        const double questionMs = main ? waitForQuestion(x, main, clicked) : -1;
        if (questionMs >= 0) {
            if (timed)
                p.questionMs.push_back(questionMs);
            rss.push_back(rssKiB(pid) / 1024.0);
            ok = true;
        } else {
            std::fprintf(stderr, "bench_startup: %s showed no question (is xdotool installed?)\n", p.name.c_str());
        }
    }
    stop(pid);
    return ok;
}

void printMinMax(const char *what, const std::vector<double> &v)
{
    if (!v.empty())
        std::printf("  %s: median %.1f, min %.1f, max %.1f\n", what, median(v), *std::min_element(v.begin(), v.end()),
                    *std::max_element(v.begin(), v.end()));
}
} // namespace

int main(int argc, char **argv)
{
    int runs = 20;
    int readMs = 500;
    std::string settingsFile;
    const std::string here = selfFolder();
    std::vector<Program> quills{{"quillmere", here + "/quillmere", {}, {}, {}, {}, {}}};
    Program bare{"bare Qt window", here + "/bench_bare_window", {}, {}, {}, {}, {}};
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string a = argv[k];
        if (a == "--runs")
            runs = std::max(1, std::atoi(argv[k + 1]));
        else if (a == "--program")
            quills[0].path = argv[k + 1];
        else if (a == "--compare")
            quills.push_back({std::string("quillmere ") + argv[k + 1], argv[k + 1], {}, {}, {}, {}, {}});
        else if (a == "--bare")
            bare.path = argv[k + 1];
        else if (a == "--read")
            readMs = std::max(0, std::atoi(argv[k + 1]));
        else if (a == "--settings")
            settingsFile = argv[k + 1];
    }
    // The same bare window with one label: what any window with a control
    // pays before it is mapped (see bare_window.cpp), for comparison.
    Program labelled{"bare Qt window with one label", bare.path, {"--label"}, {}, {}, {}, {}};
    if (quills.size() > 1)
        quills[0].name = "quillmere " + quills[0].path;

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
    // A new user's home: no settings, no records; then one that reads aloud.
    char homeTemplate[] = "/tmp/bench-startup-home-XXXXXX";
    char readAloudTemplate[] = "/tmp/bench-startup-home-XXXXXX";
    if (!::mkdtemp(homeTemplate) || !::mkdtemp(readAloudTemplate)) {
        std::fprintf(stderr, "bench_startup: no temporary home folder\n");
        return 1;
    }
    const std::string home = homeTemplate, readAloudHome = readAloudTemplate;
    ::mkdir((readAloudHome + "/.config").c_str(), 0700);
    ::mkdir((readAloudHome + "/.config/quillmere").c_str(), 0700);
    writeFile(readAloudHome + "/.config/quillmere/quillmere.conf", "[speech]\nreadAloud=true\n");
    if (!settingsFile.empty()) {
        std::ifstream in(settingsFile, std::ios::binary);
        const std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ::mkdir((home + "/.config").c_str(), 0700);
        ::mkdir((home + "/.config/quillmere").c_str(), 0700);
        writeFile(home + "/.config/quillmere/quillmere.conf", settings);
        std::printf("the first home's settings: %s\n", settingsFile.c_str());
    }
    const std::vector<std::string> env = childEnvironment(display, home);
    const std::vector<std::string> readAloudEnv = childEnvironment(display, readAloudHome);
    std::printf("X display %s, screen %d x %d, %d runs of each, taking turns\n", display.c_str(), x.width(),
                x.height(), runs);

    std::vector<Program *> all;
    for (Program &q : quills)
        all.push_back(&q);
    all.push_back(&bare);
    all.push_back(&labelled);
    // One run of each first, not counted: the files are then in the cache for all.
    for (Program *p : all) {
        Program warm = *p;
        if (!timeOne(warm, x, env)) {
            std::fprintf(stderr, "bench_startup: %s did not map a window within 10 s\n", p->name.c_str());
            return 1;
        }
    }
    for (int k = 0; k < runs; ++k) {
        for (size_t j = 0; j < all.size(); ++j) {
            Program &p = *all[(j + size_t(k)) % all.size()];
            if (!timeOne(p, x, env)) {
                std::fprintf(stderr, "bench_startup: %s did not map a window within 10 s\n", p.name.c_str());
                return 1;
            }
        }
    }
    const double mb = median(bare.times);
    std::printf("time to the first window mapped (median of %d, ms), bare window %.1f (min %.1f, max %.1f):\n", runs,
                mb, *std::min_element(bare.times.begin(), bare.times.end()),
                *std::max_element(bare.times.begin(), bare.times.end()));
    for (const Program &q : quills)
        std::printf("  %s %.1f (min %.1f, max %.1f), ratio %.3f (goal <= 1.15)\n", q.name.c_str(), median(q.times),
                    *std::min_element(q.times.begin(), q.times.end()),
                    *std::max_element(q.times.begin(), q.times.end()), median(q.times) / mb);
    const double ml = median(labelled.times);
    std::printf("  %s %.1f (min %.1f, max %.1f), ratio %.3f; quillmere's ratio to it:", labelled.name.c_str(), ml,
                *std::min_element(labelled.times.begin(), labelled.times.end()),
                *std::max_element(labelled.times.begin(), labelled.times.end()), ml / mb);
    for (const Program &q : quills)
        std::printf(" %.3f", median(q.times) / ml);
    std::printf("\n");

    // The first question and memory: five runs of each, taking turns.
    for (int k = 0; k < 5; ++k) {
        x.drain();
        pid_t pid = spawn(bare.path, {}, env);
        Clock::time_point when;
        if (pid > 0 && x.nextMapped(10000, when)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            bare.rssQuestion.push_back(rssKiB(pid) / 1024.0);
        }
        stop(pid);
        for (size_t j = 0; j < quills.size(); ++j) {
            Program &q = quills[(j + size_t(k)) % quills.size()];
            questionRun(q, x, env, display, q.rssQuestion, true, readMs);
            questionRun(q, x, readAloudEnv, display, q.rssReadAloud, false, readMs);
        }
    }
    std::printf("from \"Let's get on with it...\" to the first question settled (ms, goal <= 1000), and resident "
                "memory there (VmRSS, MiB, goal <= 40); bare window %.1f MiB:\n",
                median(bare.rssQuestion));
    for (const Program &q : quills) {
        std::printf("%s\n", q.name.c_str());
        printMinMax("first question, ms", q.questionMs);
        printMinMax("memory at the question, MiB", q.rssQuestion);
        printMinMax("memory at the question read aloud, MiB", q.rssReadAloud);
    }
    run("rm -rf '" + home + "' '" + readAloudHome + "'");
    return 0;
}
