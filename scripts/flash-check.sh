#!/usr/bin/env bash
# A short run of bench_flashes, run by CI after ./test in the build folder it
# made (build/, or the folder given as $1): its two controls (a 6 Hz black and
# white patch and a 3 Hz red one, which it must catch) and a sample of the
# seeded random designs, as "+" leaves them (among them designs that flash
# well over three times a second without the flash guard) and at the
# program's default pace. Fails when a control is missed or a design makes
# more than three flashes a second with the guard. About a minute.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
[ -d "$build" ] || { echo "flash-check: no build in $build: run ./test first" >&2; exit 1; }
cmake --build "$build" -j"$(nproc)" --target bench_flashes
export QT_QPA_PLATFORM=offscreen
status=0
# After "+", with the program's yields of 2 us: 29, 44, 126, 168 and 280 make
# 6 to 16 transitions a second unguarded.
"$build/bin/bench_flashes" --designs=1,29,44,90,126,168,280 20 0 2 || status=1
# The default pace.
"$build/bin/bench_flashes" --designs=0,30,60,126,168,280 20 || status=1
[ "$status" -eq 0 ] || { echo "flash-check: FAILED" >&2; exit 1; }
echo "flash-check: passed"
