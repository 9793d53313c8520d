#!/usr/bin/env bash
# Draws the same 100 random designs every time and lists a SHA-256 of each
# design file the generator wrote and of each drawing's SVG, so that a change
# to the design engine can be checked to leave every design and its output
# exactly as they were.
#
#   tools/render_series.sh RENDER OUTDIR           writes OUTDIR/series.sha256
#   tools/render_series.sh RENDER OUTDIR SUMS      also compares with SUMS
#
# RENDER is quillmere-render. Design k (1..100) is chosen by the generator
# from seed k at speed class 1, 2 or 3 in turn, then its first STEPS steps
# (default 600) are drawn from seed k to OUTDIR/kkkk.svg, which is removed
# once hashed unless KEEP=1 (600 steps of all 100 take half a gigabyte).
# Exit status: 0 the same, 1 a design file or drawing differs (each named) or a
# step failed.
set -euo pipefail

render=$1
out=$2
sums=${3:-}
steps=${STEPS:-600}
count=100

mkdir -p "$out"
for k in $(seq 1 $count); do
  name=$(printf '%04d' "$k")
  class=$(( (k - 1) % 3 + 1 ))
  # Every tenth design at another window size, so that the tilings and the
  # centres meet more than one shape of window.
  size=800x600
  if (( k % 10 == 0 )); then size=1366x768; fi
  "$render" --random 1 --out "$out/$name" --seed "$k" --speed-class "$class" --size "$size"
  "$render" "$out/$name/0001.fgr" --size "$size" --steps "$steps" --seed "$k" --svg "$out/$name.svg"
  (cd "$out" && sha256sum "./$name/0001.fgr" "./$name.svg")
  if [ "${KEEP:-}" != 1 ]; then rm "$out/$name.svg"; fi
done > "$out/series.sha256"

if [ -n "$sums" ]; then
  if ! diff "$sums" "$out/series.sha256"; then
    echo "render_series: designs or drawings differ from $sums (lines above: < expected, > now)" >&2
    exit 1
  fi
  echo "render_series: all $count design files and drawings are the same as in $sums"
fi
