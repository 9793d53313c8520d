#!/usr/bin/env bash
# Runs the fuzz targets from their seed corpora (fuzz/corpus/<target>/, copied
# to a temporary folder so the repository is not written), each for SECONDS
# (default 60), and fails on any crash, sanitizer report, leak, input that
# takes over 5 s or run that passes 2 GiB. Inputs that fail are kept in
# fuzz-findings/ of the build folder (or $FUZZ_FINDINGS) for a regression case.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]      targets: word_list design_file
#                                              help_document value_text answer_record settings
#                                              sentences kvtml answer_journal
# The targets must be built first (scripts/ci-guard-rails.sh does it, or
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DQUILLMERE_FUZZ=ON \
#     -DQUILLMERE_TESTS=OFF -DQUILLMERE_BENCH=OFF
#   cmake --build build-fuzz --target fuzzers).
# FUZZ_BUILD names another build folder; FUZZ_JOBS=2 runs two targets at once.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(word_list design_file help_document value_text answer_record settings sentences kvtml answer_journal)
build="${FUZZ_BUILD:-$here/build-fuzz}"
findings="${FUZZ_FINDINGS:-$build/fuzz-findings}"
jobs="${FUZZ_JOBS:-1}"
. "$here/scripts/sanitizer-env.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run_one() {
  local t="$1" bin="$build/bin/fuzz_$1"
  [ -x "$bin" ] || { echo "fuzz: no $bin; build the fuzz targets first" >&2; return 1; }
  mkdir -p "$work/$t/corpus" "$work/$t/findings"
  cp "$here/fuzz/corpus/$t/"* "$work/$t/corpus/"
  local dict=()
  [ -f "$here/fuzz/$t.dict" ] && dict=(-dict="$here/fuzz/$t.dict")
  local rc=0
  nice -n 10 "$bin" "${dict[@]}" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/$t/findings/" "$work/$t/corpus" \
    > "$work/$t/log" 2>&1 || rc=$?
  if [ $rc -ne 0 ] || [ -n "$(ls -A "$work/$t/findings")" ]; then
    echo "fuzz $t: FAILED (exit $rc)"
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" -A30 "$work/$t/log" | head -80 || true
    mkdir -p "$findings/$t"
    cp "$work/$t/findings/"* "$findings/$t/" 2>/dev/null || true
    echo "fuzz $t: failing inputs kept in $findings/$t"
    return 1
  fi
  echo "fuzz $t: $(grep -E '^#[0-9]+.*DONE' "$work/$t/log" | tail -1)"
}

passed=0 failed=0
run_batch() {
  local pids=() names=() i
  for t in "$@"; do
    run_one "$t" & pids+=($!); names+=("$t")
  done
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  done
}
batch=()
for t in "${targets[@]}"; do
  batch+=("$t")
  if [ ${#batch[@]} -ge "$jobs" ]; then run_batch "${batch[@]}"; batch=(); fi
done
[ ${#batch[@]} -gt 0 ] && run_batch "${batch[@]}"
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
