#pragma once
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// What asOrdinaryUser gives when the system would not let the child give up
// root (a container without that right): the test cannot be made there.
constexpr int kCouldNotDropRoot = 255;

// Runs `body` as a user without special rights, so that file permissions hold
// even when the tests run as root: then in a child process that gives up root
// first (as user and group 65534, nobody). Gives what `body` returns (0 to
// 253), 254 when the child did not end normally, or kCouldNotDropRoot.
inline int asOrdinaryUser(const std::function<int()> &body)
{
    if (::geteuid() != 0)
        return body();
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(dropped ? body() : kCouldNotDropRoot);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
}
