#!/bin/sh
# Wake-ups a second of the screen-saver module (`quillmere --screensaver --window-id`, the
# way a screen-saver daemon runs it, in an Xvfb's root window): the context
# switches of the process (/proc/<pid>/status) and its CPU, over the given
# seconds (default 20) after the speed test and start-up (5 s).
#
# With --main-screen, the program's own screen-saver mode instead
# (`quillmere --screensaver`): the main screen auto-cycling designs.
#
#   bench/bench_saver_wakeups.sh [seconds] [--main-screen] [path to quillmere]...
set -eu
seconds=${1:-20}
shift || true
mainScreen=
if [ "${1:-}" = --main-screen ]; then
    mainScreen=1
    shift
fi
[ $# -gt 0 ] || set -- "$(dirname "$0")/../build/bin/quillmere"
n=90
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
qpid=
trap 'kill $qpid $xpid 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
root=$(DISPLAY=:$n xwininfo -root | awk '/Window id:/ { print $4 }')
switches() { awk '/ctxt_switches/ { s += $2 } END { print s }' /proc/$1/task/*/status; }
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' /proc/$1/stat; }
hz=$(getconf CLK_TCK)
for program in "$@"; do
    if [ -n "$mainScreen" ]; then
        DISPLAY=:$n QT_QPA_PLATFORM=xcb "$program" --screensaver >/dev/null 2>&1 &
    else
        DISPLAY=:$n QT_QPA_PLATFORM=xcb "$program" --screensaver --window-id "$root" >/dev/null 2>&1 &
    fi
    qpid=$!
    sleep 5
    s0=$(switches $qpid); q0=$(ticks $qpid); t0=$(date +%s.%N)
    sleep "$seconds"
    s1=$(switches $qpid); q1=$(ticks $qpid); t1=$(date +%s.%N)
    kill $qpid; wait $qpid 2>/dev/null || true
    awk -v s=$((s1 - s0)) -v q=$((q1 - q0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" -v p="$program" 'BEGIN {
        wall = t1 - t0
        printf "%s: %.0f wake-ups a second, %.2f %% of a core over %.0f s\n", p, s / wall, 100 * q / hz / wall, wall
    }'
done
