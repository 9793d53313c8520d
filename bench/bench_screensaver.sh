#!/bin/sh
# CPU of `quillmere --screensaver` and of the X server under it: starts an
# Xvfb of 1920 x 1080 (apt-get install xvfb), lets the program run for the
# given seconds (default 600) and prints the mean CPU of each, in per cent of
# one core, from /proc/<pid>/stat (the first 5 s, the speed test and start-up,
# are left out).
#
#   bench/bench_screensaver.sh [seconds] [path to quillmere]
set -eu
seconds=${1:-600}
program=${2:-$(dirname "$0")/../build/bin/quillmere}
n=80
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
trap 'kill $qpid $xpid 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
DISPLAY=:$n QT_QPA_PLATFORM=xcb "$program" --screensaver >/dev/null 2>&1 &
qpid=$!
sleep 5
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' /proc/$1/stat; }
hz=$(getconf CLK_TCK)
q0=$(ticks $qpid); x0=$(ticks $xpid); t0=$(date +%s.%N)
sleep "$seconds"
q1=$(ticks $qpid); x1=$(ticks $xpid); t1=$(date +%s.%N)
awk -v q=$((q1 - q0)) -v x=$((x1 - x0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
    wall = t1 - t0
    printf "%.0f s: quillmere %.2f %%, X server %.2f %%, both %.2f %% of a core\n", wall, 100 * q / hz / wall, 100 * x / hz / wall, 100 * (q + x) / hz / wall
}'
