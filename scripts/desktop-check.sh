#!/usr/bin/env bash
# Checks Quillmere on real desktop sessions: installs the X server, the
# Wayland compositor and the tools the tests drive them with, then runs the
# tests that need them in the build folder ./test made (build/, or the folder
# given as $1) and fails if any of them was skipped. CI runs it after ./test.
#   - the screen saver on Xvfb: --window-id follows and ends with its window,
#     --screensaver covers two monitors made with xrandr --setmonitor;
#   - keeping the screen awake, against a fake screen saver on a private
#     session bus (dbus-run-session);
#   - the program under a headless sway (grim, wtype);
#   - the whole program in German and in English on Xvfb and on sway, every
#     screen's texts checked for the language;
#   - spoken words through a PulseAudio of the test's own (null sink, parec),
#     the program on Xvfb pressed with xdotool, the server restarted midway;
#   - whole words heard and spelled the same way, typed with xdotool.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
"$here/scripts/install-desktop-tools.sh"

[ -d "$build" ] || { echo "desktop-check: no build in $build: run ./test first" >&2; exit 1; }
cmake --build "$build" -j"$(nproc)" --target quillmere x11_tests dbus_tests speech_match
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
(cd "$build" && ctest --output-on-failure --no-tests=error -R 'ScreenSaverOnX|ScreenAwake|Wayland|^Sound\.|^Language\.') 2>&1 | tee "$log" ||
  status=$?
[ "$status" -eq 0 ] || { echo "desktop-check: FAILED" >&2; exit 1; }
if grep -q "Skipped" "$log"; then
  echo "desktop-check: FAILED: a desktop test was skipped although its tools are installed" >&2
  exit 1
fi
echo "desktop-check: all checks passed"
