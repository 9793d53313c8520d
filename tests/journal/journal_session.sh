#!/usr/bin/env bash
# The answer journal through the real program, started as a user starts it
# on a real X server (Xvfb), answered with the keyboard (xdotool, driven by
# answers.py, which waits for what the screen shows), and the journal read
# back from the disc (journal_check.py) and through Progress.
#
#   tests/journal/journal_session.sh BIN_DIR two-copies|full-disc|kill|links|edited
#
#   two-copies  two copies on one child at once (two sessions of the same
#               user: two X servers, two runtime folders), answering
#               together: every answer of both in the journal and in Progress.
#   full-disc   the data folder on a real tmpfs of its own (a mount namespace
#               of the test's own: needs root, as CI runs), filled up while
#               the child plays: told once that answers are not being kept,
#               the earlier answers whole, and when there is room again every
#               answer written, none twice.
#   kill        the program killed (SIGKILL) at random moments while the
#               child answers, and started again: at most the answer being
#               written lost each time, the journal always readable.
#   links       a link to another file, then a link to nothing, put in the
#               journal's place: never written through, told once, no file
#               made outside the program's own folders.
#   edited      a journal edited by hand in a Windows editor (CR LF, a line
#               added, a line spoilt): the good lines kept, the bad ones
#               counted and told once, answers appended after them.
#
# Exit 77 (skipped) when a tool is missing; exit 1 then instead where
# QUILLMERE_CI_NO_SKIPS=1. As root, everything runs as the user nobody, from
# copies in a scratch folder.
set -euo pipefail

bin="$(cd "${1:?usage: journal_session.sh BIN_DIR SCENARIO}" && pwd)"
scenario="${2:?usage: journal_session.sh BIN_DIR SCENARIO}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
test_name="journal session test ($scenario)"
. "$here/../support/session.sh"
need_tools Xvfb xdotool python3

if [ "$scenario" = full-disc ] && [ -z "${JOURNAL_OWN_MOUNTS:-}" ]; then
  # A mount namespace of its own, where the tmpfs is mounted and nowhere else.
  [ "$(id -u)" -eq 0 ] || skip "a tmpfs of the test's own needs root (CI runs as root)"
  command -v unshare >/dev/null || skip "unshare is not installed"
  JOURNAL_OWN_MOUNTS=1 exec unshare --mount --propagation private "$0" "$@"
fi

scratch="$(mktemp -d)"
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ "$scenario" = full-disc ] && umount "$data_home" 2>/dev/null || true
  if [ -n "${KEEP_SCRATCH:-}" ]; then echo "kept: $scratch"; else rm -rf "$scratch"; fi
}
trap cleanup EXIT
chmod 755 "$scratch"
# The program's folder has a long name: every line of the journal names the
# list's path, so each line is long and a full disc is met within a few
# answers, whatever room the last page of the file had left.
progdir="$scratch/$(printf 'program%.0s' $(seq 1 30))"
mkdir -p "$progdir" "$scratch/home/.config" "$scratch/runtime-1" "$scratch/runtime-2"
chmod 700 "$scratch/runtime-1" "$scratch/runtime-2"
cp -r "$bin/quillmere" "$bin/quillmere-speech.so" "$bin/translations" "$bin"/readme*.rtf "$bin/wind mill.fgr" "$progdir/"
# Words of one letter: every question blanks an "a" (answers.py).
printf 'aa\naaa\naaaa\naaaaa\naaaaaa\n' > "$progdir/wordlist.txt"
data_home="$scratch/home/.local/share"
mkdir -p "$data_home"
if [ "$scenario" = full-disc ]; then
  mount -t tmpfs -o size=256k,mode=0755 tmpfs "$data_home" || skip "no tmpfs could be mounted here"
fi
data="$data_home/quillmere"
carry_sanitizer_settings "$progdir"
run_as_session_user "$scratch/home" "$progdir" "$scratch/runtime-1" "$scratch/runtime-2"
ts="$here/../../data/translations/quillmere_de.ts"

# X servers 1 and 2 (two user sessions of the same user), which go on
# when their last client goes (the program killed, and started again).
displays=()
for n in 1 2; do
  ( exec "${as_user[@]}" env -i PATH="$PATH" Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset \
      3> "$scratch/display-$n" 2> "$scratch/xvfb-$n.log" ) &
  pids+=($!)
  has_display() { [ -s "$scratch/display-$1" ]; }
  within 20 has_display "$n" || fail "Xvfb did not start"
  displays[$n]=":$(cat "$scratch/display-$n")"
done
# The command prefix of session $1 (its display and runtime folder), in `session`.
session_of() {
  session=("${as_user[@]}" env -i PATH="$PATH" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime-$1"
           LANG=C.UTF-8 DISPLAY="${displays[$1]}" "${sanitizer_env[@]}")
}
in_session() {
  local n="$1"; shift
  session_of "$n"
  "${session[@]}" "$@"
}

# Starts the program in session $1; its process in `program_$1`.
start_program() {
  local n="$1"
  rm -f "$scratch/runtime-$n/texts.txt"
  session_of "$n"
  ( exec "${session[@]}" QUILLMERE_VISIBLE_TEXTS="$scratch/runtime-$n/texts.txt" "$progdir/quillmere" \
      >> "$scratch/program-$n.log" 2>&1 ) &
  eval "program_$n=$!"
  pids+=($!)
}
# Answers in session $1 with answers.py's other arguments; its output in $scratch/answers-$1.txt.
answers_py() {
  local n="$1"; shift
  exec python3 "$here/answers.py" --texts "$scratch/runtime-$n/texts.txt" --ts "$ts" --list "$progdir/wordlist.txt" \
    "$@" -- "${as_user[@]}" env -i PATH="$PATH" DISPLAY="${displays[$n]}" >> "$scratch/answers-$n.txt"
}
answer() {
  ( answers_py "$@" ) || { cat "$scratch/program-$1.log" >&2; fail "answering in session $1"; }
}
# Waits for the program of session $1 to end (Esc at the end of answers.py).
ended() {
  local n="$1" var="program_$1"
  within 20 bash -c "! kill -0 ${!var} 2>/dev/null" || fail "the program of session $n did not end"
}
journal() { ls "$data"/children/1/journal-*.tsv 2>/dev/null | head -n 1; }
check() { python3 "$here/journal_check.py" "$(journal)"; }
# The first line alone (read whole: a pipe closed early would fail the pipeline).
counted() { local all; all="$(check)"; echo "${all%%$'\n'*}"; }
messages() { grep -c '^message: ' "$scratch/answers-$1.txt" || true; }
given() { grep -c '^answered ' "$scratch/answers-$1.txt" || true; }
progress_says() { grep '^progress: ' "$scratch/answers-$1.txt" | tail -n 1; }

case "$scenario" in
two-copies)
  start_program 1
  start_program 2
  answer 1 --answers 8 --pattern rm --end &
  first=$!
  answer 2 --answers 8 --pattern mr --end &
  second=$!
  wait "$first" || fail "answering in session 1"
  wait "$second" || fail "answering in session 2"
  ended 1; ended 2
  cat "$(journal)"
  [ "$(counted)" = "answers 16 right 8 hint 0 missed 8 bad 0" ] || fail "the journal holds $(counted)"
  [ "$(ls "$data"/children/1/ | grep -c '^journal-')" -eq 1 ] || fail "one computer, one journal"
  # Progress, in a later run, counts every answer of both.
  : > "$scratch/answers-1.txt"
  start_program 1
  answer 1 --progress --end
  ended 1
  progress_says 1 | grep -q ' 16 answers: 8 right the first time, 0 right after the hint, 8 missed' ||
    fail "Progress says $(progress_says 1)"
  [ "$(messages 1)" -eq 0 ] || fail "a message was shown: $(grep '^message: ' "$scratch/answers-1.txt")"
  ;;

full-disc)
  start_program 1
  answer 1 --answers 2 --pattern m
  before="$(cat "$(journal)")"
  # The disc fills up (another program's file), the child plays on.
  in_session 1 dd if=/dev/zero of="$data_home/filler" bs=4k 2> /dev/null || true
  answer 1 --answers 20 --pattern m --until-message
  [ "$(messages 1)" -eq 1 ] || fail "told $(messages 1) times that answers are not being kept"
  grep -q '^message: Your answers are not being kept just now' "$scratch/answers-1.txt" ||
    fail "the message: $(grep '^message: ' "$scratch/answers-1.txt")"
  held=$(($(given 1) - 2))
  echo "$held answers given since the disc filled up"
  answer 1 --answers 2 --pattern m
  [ "$(messages 1)" -eq 1 ] || fail "told again"
  [ "$(cat "$(journal)" | head -c ${#before})" = "$before" ] || fail "the earlier answers are not whole"
  # Room again: the next answer writes every answer held, each once, in order.
  rm -f "$data_home/filler"
  answer 1 --answers 1 --pattern m --end
  ended 1
  cat "$(journal)"
  total=$(given 1)
  [ "$(counted)" = "answers $total right 0 hint 0 missed $total bad 0" ] ||
    fail "$total answers given, the journal holds $(counted)"
  ;;

kill)
  total=0
  for round in 1 2 3 4 5; do
    : > "$scratch/answers-1.txt"
    start_program 1
    ( answers_py 1 --answers 40 --pattern rm 2> /dev/null ) &
    driver=$!
    pids+=("$driver")
    # Wait for the first answer, then kill at a random moment of the answers that follow.
    first_answer() { [ "$(given 1)" -ge 1 ]; }
    within 60 first_answer || fail "no answer was given in round $round"
    sleep "$(python3 -c 'import random; print(round(random.uniform(0, 5), 2))')"
    kill -9 "$program_1"
    wait "$program_1" 2>/dev/null || true
    kill "$driver" 2>/dev/null || true
    wait "$driver" 2>/dev/null || true
    given_now=$(given 1)
    read -r _ lines _ < <(counted)
    bad=$(counted | awk '{ print $NF }')
    echo "round $round: $given_now answers given, the journal holds $lines in all"
    [ "$bad" -eq 0 ] || fail "round $round: $bad lines of the journal cannot be read"
    [ "$lines" -le $((total + given_now)) ] || fail "round $round: more answers in the journal than given"
    # "answered" is said just before the last key of an answer: the one said last may not have been taken.
    [ "$lines" -ge $((total + given_now - 1)) ] || fail "round $round: more than the answer being written was lost"
    total=$lines
  done
  : > "$scratch/answers-1.txt"
  start_program 1
  answer 1 --progress --end
  ended 1
  progress_says 1 | grep -q " $total answers:" || fail "Progress says $(progress_says 1), the journal $total"
  [ "$(messages 1)" -eq 0 ] || fail "a message was shown: $(grep '^message: ' "$scratch/answers-1.txt")"
  ;;

links)
  target="$scratch/home/.bashrc"
  printf 'export PATH\n' > "$target"
  [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$target"
  start_program 1
  answer 1 --answers 1 --pattern m --end
  ended 1
  file="$(journal)"
  [ -n "$file" ] || fail "no journal was made"
  find "$scratch/home" | sort > "$scratch/files-before.txt"
  n=0
  for link_to in "$target" "$scratch/home/.config/autostart/evil.desktop"; do
    n=$((n + 1))
    rm -f "$file"
    ln -s "$link_to" "$file"
    : > "$scratch/answers-1.txt"
    start_program 1
    answer 1 --answers 2 --pattern m --end
    ended 1
    [ "$(messages 1)" -eq 1 ] || fail "told $(messages 1) times about the link to $link_to"
    grep '^message: ' "$scratch/answers-1.txt" | grep -q 'link' || fail "the message does not say why"
    [ -L "$file" ] || fail "the link was replaced"
  done
  [ "$(cat "$target")" = "export PATH" ] || fail "the file the link led to was written"
  [ ! -e "$scratch/home/.config/autostart" ] || fail "the program made a file where the dangling link led"
  find "$scratch/home" | sort > "$scratch/files-after.txt"
  # The program's own folders, and the cache the font library keeps (fontconfig's, not the program's).
  made="$(comm -13 "$scratch/files-before.txt" "$scratch/files-after.txt" |
          grep -v "^$data/\|^$scratch/home/.config/quillmere\|^$scratch/home/.cache/fontconfig" || true)"
  [ -z "$made" ] || fail "files made outside the program's folders: $made"
  ;;

edited)
  start_program 1
  answer 1 --answers 4 --pattern rm --end
  ended 1
  file="$(journal)"
  # A Windows editor: CR LF line ends, a line added by hand, an answer's line spoilt.
  python3 - "$file" <<'EDIT'
import sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
answers = [k for k, l in enumerate(lines) if l.startswith("answer\t")]
lines[answers[1]] = lines[answers[1]].replace("\t", " ", 3)
lines.insert(answers[2], "Checked with Tom on Sunday")
open(sys.argv[1], "w", encoding="utf-8", newline="").write("\r\n".join(lines))
EDIT
  : > "$scratch/answers-1.txt"
  start_program 1
  answer 1 --progress --answers 1 --pattern m --end
  ended 1
  [ "$(messages 1)" -eq 1 ] || fail "told $(messages 1) times"
  grep -q '^message: 2 lines of the record could not be read; every other answer is kept.$' "$scratch/answers-1.txt" ||
    fail "the message: $(grep '^message: ' "$scratch/answers-1.txt")"
  progress_says 1 | grep -q ' 3 answers:' || fail "Progress says $(progress_says 1)"
  cat -A "$file" | tail -n 3
  [ "$(counted)" = "answers 4 right 2 hint 0 missed 2 bad 2" ] || fail "the journal holds $(counted)"
  ;;

*) fail "no scenario $scenario" ;;
esac
echo "$test_name passed"
