#!/usr/bin/env bash
# The program in a Wayland session: a headless sway (no XWayland), with
# grim for pictures and wtype for keys. Checks that the introduction screen
# maps at its own size as a floating window, that Enter starts the quiz, that
# the main screen is full screen on the output, that a design draws (the
# output goes on changing, by more than a blinking caret, after the design's
# clear) and that Esc ends the program with status 0.
#
#   tests/wayland/smoke.sh BIN_DIR [TREE_OUT]
#
# BIN_DIR holds quillmere and its data files. TREE_OUT, when given, receives
# sway's window tree with the main screen up. Exit 77 (skipped) when sway,
# swaymsg, grim, wtype, python3 or Qt's Wayland plugin is missing; exit 1
# then instead where QUILLMERE_CI_NO_SKIPS=1 (CI installs them all). sway
# refuses to run as root: as root, sway and the program run as the user
# nobody, from copies in a scratch folder that user can read.
set -euo pipefail

bin="$(cd "${1:?usage: smoke.sh BIN_DIR [TREE_OUT]}" && pwd)"
tree_out="${2:-}"
test_name="wayland smoke test"
. "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"
need_tools sway swaymsg grim wtype python3
plugin_dir="$(dirname "$(find /usr/lib -path '*qt6/plugins/platforms/libqxcb.so' -print -quit 2>/dev/null)")"
[ -e "$plugin_dir/libqwayland-generic.so" ] || skip "Qt's Wayland plugin is not installed (qt6-wayland)"

scratch="$(mktemp -d)"
sway_pid=""
cleanup() {
  [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null || true
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "${keyboard_pid:-}" ] && kill "$keyboard_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
chmod 755 "$scratch"
mkdir -p "$scratch/runtime" "$scratch/home" "$scratch/bin"
cp "$bin/quillmere" "$bin/quillmere-speech.so" "$bin/wordlist.txt" "$bin/readme.rtf" "$bin/wind mill.fgr" "$scratch/bin/"
chmod 700 "$scratch/runtime"
carry_sanitizer_settings "$scratch/bin" wayland
run_as_session_user "$scratch/runtime" "$scratch/home" "$scratch/bin"

cat > "$scratch/sway.config" <<'CONFIG'
output HEADLESS-1 resolution 1280x720 bg #000000 solid_color
xwayland disable
input type:keyboard repeat_rate 0
CONFIG
session=(env -i PATH="$PATH" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" LANG=C.UTF-8 "${sanitizer_env[@]}")
"${as_user[@]}" "${session[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway --config "$scratch/sway.config" > "$scratch/sway.log" 2>&1 &
sway_pid=$!
ipc() { ls "$scratch"/runtime/sway-ipc.*.sock 2>/dev/null | head -n 1; }
has_ipc() { [ -n "$(ipc)" ]; }
within 20 has_ipc || { cat "$scratch/sway.log" >&2; fail "sway did not start"; }
socket="$(ipc)"
wayland="$(cd "$scratch/runtime" && ls -d wayland-* | grep -v lock | head -n 1)"
in_session() { "${as_user[@]}" "${session[@]}" SWAYSOCK="$socket" WAYLAND_DISPLAY="$wayland" "$@"; }
within 20 in_session swaymsg -t get_version >/dev/null || fail "sway does not answer"

# What sway knows of the program's window: "name type WxH fullscreen", with
# the size of the window's content; empty while it has none.
window() {
  in_session swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == "io.github.quillmere.Quillmere" and node.get("visible"):
        w = node["window_rect"]
        print(node.get("name"), node.get("type"), "%dx%d" % (w["width"], w["height"]), node.get("fullscreen_mode"))
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}

# A headless sway has no keyboard, and wtype's own lives only while it types:
# a key sent before the program has bound that keyboard is lost. One wtype
# that waits (for ever, as far as the test goes) keeps a keyboard on the
# seat from before the program starts.
( exec "${as_user[@]}" "${session[@]}" SWAYSOCK="$socket" WAYLAND_DISPLAY="$wayland" wtype -s 600000 -k F24 ) &
keyboard_pid=$!
within 10 in_session sh -c 'swaymsg -t get_seats | grep -q "\"capabilities\": [1-9]"' || fail "no keyboard on the seat"

( in_session env QT_QPA_PLATFORM=wayland "$scratch/bin/quillmere" > "$scratch/program.log" 2>&1
  echo $? > "$scratch/status" ) &
program_pid=$!

# The introduction screen: a floating window of its own size (526 x 344
# pixels at 15 twips to the pixel), not stretched over the output.
has_window() { [ -n "$(window)" ]; }
within 30 has_window || { cat "$scratch/program.log" >&2; fail "the introduction screen did not appear"; }
intro="$(window)"
echo "introduction screen: $intro"
read -r name type size fullscreen <<< "$intro"
[ "$name" = "Quillmere" ] || fail "the introduction screen is titled \"$name\""
[ "$type" = "floating_con" ] || fail "the introduction screen is not floating ($type)"
[ "$size" != "1280x720" ] || fail "the introduction screen was stretched over the output"

# Enter presses "Let's get on with it...": the main screen fills the output.
in_session wtype -k Return
main_is_up() { window | grep -q " 1280x720 1$"; }
within 30 main_is_up || { cat "$scratch/program.log" >&2; fail "the main screen is not full screen on the output: $(window)"; }
echo "main screen: $(window)"
[ -n "$tree_out" ] && in_session swaymsg -t get_tree > "$tree_out"

# "*" on the question, then Space on "Just do the next design!": a design,
# and C, so that designs follow one another (a short design that ends at
# once is followed by the next, instead of leaving a still screen).
# A design's clear changes most of the picture at once; a design that draws
# goes on changing it, some designs slowly (a thin curve a few pixels a
# second). So after the clear, at least two more pictures must change and
# add up to 1500 changed pixels or more (the answer box and its caret are
# hidden during a design). The strip at the top, where the Paused and C marks
# show, is not compared: a mark that comes and goes is not a design drawing.
shot=0 cleared=0 changes=0 drawn=0
# The pixels in which two PPM pictures of the same size differ.
pixels_changed() {
  python3 - "$1" "$2" <<'COMPARE'
import sys
def picture(name):
    data = open(name, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:  # P6, width, height, maximum
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    return int(fields[1]), data[at + 1:]
width, a = picture(sys.argv[1])
_, b = picture(sys.argv[2])
row, changed = 3 * width, 0
marks = 120 * row  # the strip of the marks
for y in range(marks, min(len(a), len(b)), row):
    if a[y:y + row] != b[y:y + row]:
        changed += sum(a[x:x + 3] != b[x:x + 3] for x in range(y, y + row, 3))
print(changed)
COMPARE
}
# Takes the next picture and sets `changed` to the pixels it differs from
# the one before in (fails for the first picture, or when grim does).
changed=0
next_picture() {
  shot=$((shot + 1))
  in_session grim -t ppm "$scratch/runtime/shot-$shot.ppm" 2>/dev/null || return 1
  [ "$shot" -gt 1 ] || return 1
  changed="$(pixels_changed "$scratch/runtime/shot-$((shot - 1)).ppm" "$scratch/runtime/shot-$shot.ppm")"
  rm -f "$scratch/runtime/shot-$((shot - 1)).ppm"
}
draws_on() {
  next_picture || return 1
  if [ "$cleared" -eq 0 ]; then
    [ "$changed" -ge 100000 ] && cleared=1 && echo "picture $shot: the design's clear ($changed pixels)"
    return 1
  fi
  if [ "$changed" -gt 0 ]; then
    changes=$((changes + 1)) drawn=$((drawn + changed))
    echo "picture $shot: $changed pixels changed"
  fi
  [ "$changes" -ge 2 ] && [ "$drawn" -ge 1500 ]
}
# The main screen first draws the speed test's design and then shows the
# question; a key sent before the question is up is taken by the speed test
# and lost. So wait until the picture has held still for three pictures in a
# row (the question: only the caret blinks), then type.
still=0
settled() {
  next_picture || return 1
  if [ "$changed" -lt 500 ]; then still=$((still + 1)); else still=0; fi
  [ "$still" -ge 3 ]
}
within 30 settled || fail "the main screen never held still for the question"
in_session wtype '*'
in_session wtype -k space
in_session wtype c
within 60 draws_on || fail "no design is drawn: cleared $cleared, then $changes pictures changed, $drawn pixels in all"
echo "a design draws: after its clear $changes pictures changed, $drawn pixels in all"

# Esc ends the program, with status 0.
in_session wtype -k Escape
within 10 test -s "$scratch/status" || { cat "$scratch/program.log" >&2; fail "Esc did not end the program"; }
status="$(cat "$scratch/status")"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "wayland smoke test passed"
