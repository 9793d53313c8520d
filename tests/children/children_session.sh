#!/usr/bin/env bash
# Two children on one computer, through the real program on a real X
# server (an Xvfb, keys by xdotool), started as a user starts it: the
# settings a parent left (Anna and Ben, each with a word list of their own,
# Anna chosen last), Anna plays, Ben is chosen under "Who is playing?" and
# plays from his list (children_session.py), Quit. Then each child's
# answers must be in their own folder, and only there.
#
#   tests/children/children_session.sh BIN_DIR
#
# Exit 77 (skipped) when a tool is missing; exit 1 then instead where
# QUILLMERE_CI_NO_SKIPS=1. As root, everything runs as the user nobody.
set -euo pipefail

bin="$(cd "${1:?usage: children_session.sh BIN_DIR}" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
test_name="children session test"
. "$here/../support/session.sh"
need_tools Xvfb xdotool python3

scratch="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
chmod 755 "$scratch"
mkdir -p "$scratch/runtime" "$scratch/bin" "$scratch/home/.config/quillmere" "$scratch/lists"
chmod 700 "$scratch/runtime"
cp -r "$bin/quillmere" "$bin/quillmere-speech.so" "$bin/translations" "$bin"/wordlist*.txt "$bin"/readme*.rtf "$bin/wind mill.fgr" "$scratch/bin/"
printf 'cat\nhat\nbat\nmat\nrat\nsat\nfat\npat\n' > "$scratch/lists/anna.txt"
printf 'dog\nlog\nfog\nhog\njog\nbog\ncog\n' > "$scratch/lists/ben.txt"
cat > "$scratch/home/.config/quillmere/quillmere.conf" <<CONF
[children]
ids="1,2"
1\\name=Anna
1\\picture=star
1\\wordList=$scratch/lists/anna.txt
2\\name=Ben
2\\picture=fish
2\\wordList=$scratch/lists/ben.txt
current=1
CONF
carry_sanitizer_settings "$scratch/bin"
run_as_session_user "$scratch/runtime" "$scratch/bin" "$scratch/home" "$scratch/lists"
session=(env -i PATH="$PATH" XDG_RUNTIME_DIR="$scratch/runtime" "${sanitizer_env[@]}")

( exec "${as_user[@]}" "${session[@]}" Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp \
    3> "$scratch/display" 2> "$scratch/xvfb.log" ) &
pids+=($!)
has_display() { [ -s "$scratch/display" ]; }
within 20 has_display || fail "Xvfb did not start"
in_session=("${as_user[@]}" "${session[@]}" DISPLAY=":$(cat "$scratch/display")")

texts="$scratch/runtime/texts.txt"
( "${in_session[@]}" HOME="$scratch/home" LANG=en_GB.UTF-8 QUILLMERE_VISIBLE_TEXTS="$texts" "$scratch/bin/quillmere" \
    > "$scratch/program.log" 2>&1
  echo $? > "$scratch/status" ) &
pids+=($!)
python3 "$here/children_session.py" --texts "$texts" --ts "$here/../../data/translations/quillmere_de.ts" \
  --anna "$scratch/lists/anna.txt" --ben "$scratch/lists/ben.txt" -- "${in_session[@]}" \
  || { cat "$scratch/program.log" >&2; fail "the session"; }
ended() { [ -s "$scratch/status" ]; }
within 10 ended || fail "Quit did not end the program"
[ "$(cat "$scratch/status")" -eq 0 ] || fail "the program ended with status $(cat "$scratch/status")"

# Whose answers went where: each child's folder names their own list, and
# never the other's.
data="$scratch/home/.local/share/quillmere"
anna_folder="$data/children/1"
ben_folder="$data/children/2"
holds() { grep -rqs -- "$2" "$1"; }
holds "$anna_folder" "anna.txt" || fail "Anna's answers are not in $anna_folder"
holds "$ben_folder" "ben.txt" || fail "Ben's answers are not in $ben_folder"
! holds "$anna_folder" "ben.txt" || fail "Ben's answers are in Anna's folder"
! holds "$ben_folder" "anna.txt" || fail "Anna's answers are in Ben's folder"
# And the next start is Ben's: the child chosen last.
grep -q '^current=2$' "$scratch/home/.config/quillmere/quillmere.conf" || fail "Ben is not remembered as the one playing"
echo "$test_name passed"
