#!/usr/bin/env bash
# The settings file as the real program keeps it, with the keyboard on real
# X servers, as a user runs the program:
#  1. Two copies at once on one home, each in a desktop session of its own
#     (two X servers): one ticks "Read each new word aloud", the other "Bring
#     back the words I miss"; the file keeps both.
#  2. The configuration folder on a real full disc (a 256 KiB tmpfs, mounted
#     in a mount namespace of the test's own): a tick is told once as not
#     kept and the file stays as it was; with room again, the next tick
#     writes both changes.
#
#   tests/settings/settings_session.sh BIN_DIR
#
# Exit 77 (skipped) when a tool is missing or the system gives no mount
# namespace; exit 1 then instead where QUILLMERE_CI_NO_SKIPS=1. As root,
# the programs run as the user nobody, from copies in a scratch folder.
set -euo pipefail

bin="$(cd "${1:?usage: settings_session.sh BIN_DIR}" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
test_name="settings session test"
. "$here/../support/session.sh"
need_tools Xvfb xdotool python3 unshare mount

mapfile -t data < <(program_data "$bin")
start_program_scratch "$bin" x11 "${program_files[@]}" "${data[@]}"
mkdir -p "$scratch/home" "$scratch/full" "$scratch/data"
[ ${#as_user[@]} -gt 0 ] && chown nobody:nogroup "$scratch/home" "$scratch/data"
session+=(XDG_DATA_HOME="$scratch/data" LANG=C.UTF-8)

# An X server of its own for each desktop session.
displays=()
for n in 1 2; do
  ( exec "${as_user[@]}" "${session[@]}" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
      3> "$scratch/display$n" 2> "$scratch/xvfb$n.log" ) &
  pids+=($!)
  has_display() { [ -s "$scratch/display$n" ]; }
  within 20 has_display || fail "Xvfb did not start"
  displays+=(":$(cat "$scratch/display$n")")
done

# start NAME DISPLAY HOME [CONFIG]: the program in that session; its screens
# listed in $scratch/runtime/NAME.txt.
start() {
  local name="$1" display="$2" home="$3" config="${4:-$3/.config}"
  ( exec "${as_user[@]}" "${session[@]}" DISPLAY="$display" HOME="$home" XDG_CONFIG_HOME="$config" \
      QUILLMERE_VISIBLE_TEXTS="$scratch/runtime/$name.txt" "$scratch/bin/quillmere" > "$scratch/$name.log" 2>&1 ) &
  pids+=($!)
}
# step tick|told NAME DISPLAY WHAT
step() {
  python3 "$here/settings_steps.py" "$1" "$scratch/runtime/$2.txt" "$4" -- "${as_user[@]}" "${session[@]}" DISPLAY="$3" \
    || { cat "$scratch/$2.log" >&2; fail "$1 $4 ($2)"; }
}
holds() { grep -qxF "$2" "$1" 2>/dev/null; }
# The ticks are the first child's choices, kept under their group ([children]).
read_aloud='1\speech\readAloud=true' bring_back='1\review\bringBackMissed=true'

# 1. Two copies, two sessions, one home.
conf="$scratch/home/.config/quillmere/quillmere.conf"
start first "${displays[0]}" "$scratch/home"
start second "${displays[1]}" "$scratch/home"
step tick first "${displays[0]}" "Read each new word aloud"
within 10 holds "$conf" "$read_aloud" || fail "the first copy's tick did not reach the file"
step tick second "${displays[1]}" "Bring back the words I miss"
within 10 holds "$conf" "$bring_back" || fail "the second copy's tick did not reach the file"
holds "$conf" "$read_aloud" || { cat "$conf" >&2; fail "the second copy undid the first one's tick"; }
for p in "${pids[@]: -2}"; do kill "$p"; done

# 2. A full disc: what follows runs in a mount namespace of its own, where
# $scratch/full is a small tmpfs that no one else sees.
full_disc() {
  set -euo pipefail
  mount -t tmpfs -o size=256k,mode=0755 tmpfs "$scratch/full"
  mkdir -p "$scratch/full/quillmere"
  printf '[speech]\nreadAloud=false\n' > "$scratch/full/quillmere/quillmere.conf"
  cp "$scratch/full/quillmere/quillmere.conf" "$scratch/before.conf"
  [ ${#as_user[@]} -gt 0 ] && chown -R nobody:nogroup "$scratch/full"
  dd if=/dev/zero of="$scratch/full/filler" bs=4k 2>/dev/null || true
  start full "$display1" "$scratch/home" "$scratch/full"
  step tick full "$display1" "Bring back the words I miss"
  step told full "$display1" "the disc is full"
  cmp -s "$scratch/before.conf" "$scratch/full/quillmere/quillmere.conf" || fail "the file changed on a full disc"
  # Beside the file only its lock, never a half-written copy.
  [ "$(ls -A "$scratch/full/quillmere" | tr '\n' ' ')" = "quillmere.conf quillmere.conf.lock " ] \
    || fail "something was left beside the file: $(ls -A "$scratch/full/quillmere")"
  rm "$scratch/full/filler"
  step tick full "$display1" "Read each new word aloud"
  local conf="$scratch/full/quillmere/quillmere.conf"
  within 10 holds "$conf" "$read_aloud" || fail "with room again the tick did not reach the file"
  holds "$conf" "$bring_back" || fail "the tick kept while the disc was full did not reach the file"
  grep -q "the disc is full" "$scratch/runtime/full.txt" && fail "told more than once"
  kill "${pids[-1]}"
}
export -f full_disc start step holds within fail skip
export scratch here test_name display1="${displays[0]}" read_aloud bring_back
as_user_text="${as_user[*]}"; session_text="${session[*]}"
if [ "$(id -u)" -eq 0 ]; then namespace=(unshare -m --propagation private); else namespace=(unshare -r -m --propagation private); fi
"${namespace[@]}" true 2>/dev/null || skip "this system gives no mount namespace ($("${namespace[@]}" true 2>&1 | head -n 1))"
"${namespace[@]}" env as_user_text="$as_user_text" session_text="$session_text" bash -c '
  read -r -a as_user <<< "$as_user_text"; read -r -a session <<< "$session_text"; pids=()
  trap '"'"'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done'"'"' EXIT
  full_disc' || exit 1
echo "$test_name passed"
