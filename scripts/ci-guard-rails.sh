#!/usr/bin/env bash
# Guard rails, run by CI after ./test: every test program built with
# AddressSanitizer and UndefinedBehaviorSanitizer (leak checking on, any report
# fatal) and run through ctest; then the fuzz targets, built with clang's
# libFuzzer (every reader of files from outside: word lists plain and KVTML,
# sentences, design files, the help, the records, the settings), each run for
# FUZZ_SECONDS (default 60) from its seed corpus.
# Fails on any test failure, sanitizer report, leak, crash, input over 5 s or
# memory over 2 GiB.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
started=$SECONDS

"$here/scripts/install-missing.sh" clang libclang-rt-14-dev llvm-14

. "$here/scripts/sanitizer-env.sh"
cores="$(nproc)"
asan="${GUARD_ASAN_BUILD:-$here/build-asan}"
fuzz="${GUARD_FUZZ_BUILD:-$here/build-fuzz}"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$here" -B "$asan" -DQUILLMERE_SANITIZE=ON -DQUILLMERE_BENCH=OFF \
  -DQUILLMERE_WERROR=OFF > /dev/null   # warnings are the ordinary build's job: GCC's are unreliable here
cmake --build "$asan" -j"$cores"
# The Wayland language session is left to ./test and desktop-check: under the
# sanitizers on loaded cores its keys have stopped reaching the introduction
# screen about one run in three (the focus stays put for 15 s), which is not
# yet understood. The Wayland smoke test still runs here.
(cd "$asan" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$cores" \
   -E '^Language\.GermanAndEnglishScreensOnWayland$')
echo "guard rails: sanitizer tests took $((SECONDS - started)) s"

echo "== fuzz targets"
CC=clang CXX=clang++ cmake -S "$here" -B "$fuzz" -DQUILLMERE_FUZZ=ON -DQUILLMERE_TESTS=OFF \
  -DQUILLMERE_BENCH=OFF > /dev/null
cmake --build "$fuzz" -j"$cores" --target fuzzers
FUZZ_BUILD="$fuzz" FUZZ_JOBS="$cores" "$here/scripts/fuzz.sh" "${FUZZ_SECONDS:-60}"
echo "guard rails: all done in $((SECONDS - started)) s" >&2
