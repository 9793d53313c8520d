#pragma once
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/run_tests.h"

// What became of a run on a small disc of its own.
struct SmallDiscRun
{
    bool ran = false;     // false: this system gives no mount namespace (see why)
    std::string why;      // why it did not run
    std::string failures; // what the body reported; "" when all was well
};

namespace smalldisc {
inline bool writeText(const char *file, const std::string &text)
{
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

inline void send(int fd, char kind, const std::string &text)
{
    const std::string all = kind + text;
    std::size_t done = 0;
    while (done < all.size()) {
        const ssize_t n = ::write(fd, all.data() + done, all.size() - done);
        if (n <= 0 && errno != EINTR)
            return;
        if (n > 0)
            done += std::size_t(n);
    }
}

// A mount namespace of this process's own: as root directly (CI runs as
// root), otherwise inside a user namespace of its own, where an ordinary user
// may mount a tmpfs. "" or why not.
inline std::string enterMountNamespace()
{
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
    } else {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("unshare(CLONE_NEWUSER | CLONE_NEWNS): ") + std::strerror(errno);
        if (!writeText("/proc/self/setgroups", "deny") ||
            !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "the user namespace's id maps could not be written";
    }
    // Nothing mounted here may reach the rest of the system.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("making / private: ") + std::strerror(errno);
    return {};
}
} // namespace smalldisc

// Runs `body` in a child process in which `folder` (an empty folder) is a
// real tmpfs of `bytes` bytes, seen by that process alone: a disc that truly
// fills up. `body` gives "" when all was as it should be, or what was wrong.
inline SmallDiscRun onSmallDisc(const std::string &folder, std::size_t bytes,
                                const std::function<std::string()> &body)
{
    SmallDiscRun run;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        run.why = "no pipe";
        return run;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string why = smalldisc::enterMountNamespace();
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (why.empty() && ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            why = std::string("mounting a tmpfs: ") + std::strerror(errno);
        if (!why.empty()) {
            smalldisc::send(pipeFds[1], 'N', why);
            ::_exit(0);
        }
        smalldisc::send(pipeFds[1], 'R', body());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string said;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        said.append(buffer, std::size_t(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (said.empty()) {
        run.ran = true;
        run.failures = "the child ended without a word (status " + std::to_string(status) + ")";
    } else if (said[0] == 'N') {
        run.why = said.substr(1);
    } else {
        run.ran = true;
        run.failures = said.substr(1);
    }
    return run;
}

// The test's verdict on a run: what the body found wrong fails it; a system
// that gives no disc of its own skips it (fails it where every test must run).
inline void expectRanWell(const SmallDiscRun &run)
{
    if (run.ran) {
        EXPECT_EQ(run.failures, "");
    } else if (skipsAreFailures()) {
        ADD_FAILURE() << "no disc of its own: " << run.why;
    } else {
        GTEST_SKIP() << "this system gives the test no disc of its own: " << run.why;
    }
}
