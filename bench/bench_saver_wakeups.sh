#!/bin/sh
# Wake-ups a second of the screen-saver module (`quillmere --screensaver --window-id`, the
# way a screen-saver daemon runs it, in the root window of an Xvfb of 1920 x 1080): the
# context switches of the process (/proc/<pid>/status), its CPU and the X server's, over
# the given seconds (default 20) after the speed test and start-up (5 s).
#
# With --main-screen, the program's own screen-saver mode instead
# (`quillmere --screensaver`): the main screen auto-cycling designs.
#
# Where libfaketime is installed (apt-get install faketime), every program is started at
# the same frozen time of day, so each draws the same random designs (they are seeded
# from it) and programs given one after another can be compared; the steady clock,
# which paces the drawing, runs as ever.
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
Xvfb :$n -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
qpid=
trap 'kill $qpid $xpid 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
root=$(DISPLAY=:$n xwininfo -root | awk '/Window id:/ { print $4 }')
switches() { awk '/ctxt_switches/ { s += $2 } END { print s }' /proc/$1/task/*/status; }
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' /proc/$1/stat; }
hz=$(getconf CLK_TCK)
frozen=
for lib in /usr/lib/*/faketime/libfaketimeMT.so.1; do [ -e "$lib" ] && frozen=$lib; done
for program in "$@"; do
    set -- "$program" --screensaver
    [ -n "$mainScreen" ] || set -- "$@" --window-id "$root"
    if [ -n "$frozen" ]; then
        DISPLAY=:$n QT_QPA_PLATFORM=xcb LD_PRELOAD="$frozen" FAKETIME_DONT_FAKE_MONOTONIC=1 \
            FAKETIME='@2027-01-04 10:00:00 i0' "$@" >/dev/null 2>&1 &
    else
        DISPLAY=:$n QT_QPA_PLATFORM=xcb "$@" >/dev/null 2>&1 &
    fi
    qpid=$!
    sleep 5
    s0=$(switches $qpid); q0=$(ticks $qpid); x0=$(ticks $xpid); t0=$(date +%s.%N)
    sleep "$seconds"
    s1=$(switches $qpid); q1=$(ticks $qpid); x1=$(ticks $xpid); t1=$(date +%s.%N)
    kill $qpid; wait $qpid 2>/dev/null || true
    awk -v s=$((s1 - s0)) -v q=$((q1 - q0)) -v x=$((x1 - x0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" \
        -v p="$program" 'BEGIN {
        wall = t1 - t0
        printf "%s: %.0f wake-ups a second, %.2f %% of a core + X server %.2f %% over %.0f s\n", p, s / wall,
            100 * q / hz / wall, 100 * x / hz / wall, wall
    }'
done
