#!/usr/bin/env bash
# Whole words heard and spelled through a real sound server, the way a
# child's session goes. A PulseAudio of the test's own (a null sink) and an
# Xvfb; quillmere with "The whole word" chosen, a list of 16 words with
# sentences for all but one, typed into with xdotool; the sink's monitor
# recorded with parec. Ten questions, in turn:
#   right:        the question said (word, sentence, word), the word typed: a design
#   second try:   said; a letter too many: said again; then the word: a design
#   missed:       said; its third letter left out: said again; its last letter
#                 doubled: the word alone; "Try another"
# The word to type is found by listening: the recording so far is matched
# with the program's own synthesis of the words and sentences
# (speech_match), and its last piece is the word. At the end every piece
# must be the word or the sentence asked for, in that order and nothing
# else; the record must hold the answers given: 4 right the first time,
# 3 at the second try, 3 missed, and the letters got wrong (three letters
# "s" too many, each missed word's third letter and its last one too many).
# Then the Progress window is opened from the introduction screen's Options.
#
#   tests/sound/whole_word_session.sh BIN_DIR [PICTURES_DIR]
#
# BIN_DIR holds quillmere, speech_match and the data files; with
# PICTURES_DIR, pictures of a question, of a marked wrong answer and of the
# Progress window are saved there. Exit 77 (skipped) when a tool is missing.
# As root, everything runs as the user nobody, from copies in a scratch folder.
set -euo pipefail

bin="$(cd "${1:?usage: whole_word_session.sh BIN_DIR [PICTURES_DIR]}" && pwd)"
pictures="${2:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
test_name="whole-word session test"
. "$here/../support/session.sh"
. "$here/sound_session.sh"

make_scratch
cp "$here/words.sentences.txt" "$scratch/bin/wordlist.sentences.txt"
# What speech_match may hear: each word and each sentence.
{ cat "$here/words.txt"; grep -v '^#' "$here/words.sentences.txt" | cut -f2; } > "$scratch/heard.txt"
printf '[quiz]\nquestion=wholeWord\n' > "$scratch/home/.config/quillmere/quillmere.conf"
begin_session
start_server
start_recording session
start_program

typed() { in_session xdotool type --delay 30 "$1"; }
picture() {
  [ -n "$pictures" ] || return 0
  mkdir -p "$pictures"
  # The screen's dump (xwd, TrueColor, blue first) as a PNG.
  in_session xwd -root -silent | python3 -c '
import struct, sys, zlib
data = sys.stdin.buffer.read()
h = struct.unpack(">25I", data[:100])
size, width, height, bpp, line, colours = h[0], h[4], h[5], h[11], h[12], h[19]
pixels = data[size + colours * 12:]
step = bpp // 8
rows = b"".join(b"\0" + b"".join(bytes((p[2], p[1], p[0])) for p in
                 (pixels[y * line + x * step:y * line + x * step + 3] for x in range(width))) for y in range(height))
chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
sys.stdout.buffer.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                        + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))' > "$pictures/$1.png"
}
heard_out() {
  within 10 playing || fail "nothing was played after $1"
  within 20 corked || fail "the sound went on after $1"
  sleep 0.4                        # a gap the recording is cut at
}
# The word just said: the last piece of the recording so far.
last_word() { "$bin/speech_match" "$scratch/session.raw" "$scratch/heard.txt" | tail -n 1 | awk '{ print $3 }'; }
# Space ends a reward's design once it has drawn a moment (about half a
# second); one pressed sooner does nothing, so it is pressed again until the
# next question is heard (nothing is said while a design draws).
space_brings_question() { key space; within 3 playing; }
design_then_next() {
  sleep 1                          # the design draws
  within 30 space_brings_question || fail "Space never ended the design"
}

expected=()
key Return                         # "Let's get on with it..."
for q in $(seq 1 10); do
  heard_out "question $q came"
  w="$(last_word)"
  [ -n "$w" ] || fail "no word was heard for question $q"
  [ "$q" -eq 1 ] && picture whole-word-question
  case $((q % 3)) in
    1) expected+=("$w:say") ; typed "$w"; key Return; design_then_next ;;
    2) expected+=("$w:say" "$w:say")
       typed "${w}s"; key Return
       heard_out "a wrong answer to question $q"
       [ "$q" -eq 2 ] && picture whole-word-marked
       typed "$w"; key Return; design_then_next ;;
    0) expected+=("$w:say" "$w:say" "$w:alone")
       typed "${w:0:2}${w:3}"; key Return
       heard_out "a first wrong answer to question $q"
       typed "${w}${w: -1}"; key Return
       heard_out "a second wrong answer to question $q"
       [ "$q" -eq 3 ] && picture whole-word-missed
       key Return ;;               # "Try another"
  esac
done
heard_out "question 11 came"
kill "$recorder"; sleep 0.2

"$bin/speech_match" "$scratch/session.raw" "$scratch/heard.txt" > "$scratch/pieces.txt" || fail "speech_match failed"
echo "pieces heard (start, length, word or sentence, score, next best):"
cat "$scratch/pieces.txt"
python3 - "$scratch/pieces.txt" "$here/words.sentences.txt" "${expected[@]}" <<'CHECK' || fail "what was heard is not what was asked for"
import sys
MATCH, MARGIN = 0.7, 0.15
pieces = []
ok = True
for line in open(sys.argv[1]):
    f = line.split()
    start, score, second, said = f[0], float(f[-2]), float(f[-1]), " ".join(f[2:-2])
    if score < MATCH or score - second < MARGIN:
        print(f"the piece at {start} s is neither a word nor a sentence: best {said!r} {score}, next {second}")
        ok = False
    pieces.append(said)
sentences = dict(l.rstrip("\n").split("\t", 1) for l in open(sys.argv[2]) if "\t" in l and not l.startswith("#"))
want = []
for e in sys.argv[3:]:
    w, how = e.split(":")
    want += [w, sentences[w], w] if how == "say" and w in sentences else [w]
want.append(pieces[-1])            # the eleventh question, said as the session ends
last = want[-1]
want[-1:] = [last, sentences[last], last] if last in sentences else [last]
if pieces != want:
    print("heard:  " + " | ".join(pieces))
    print("wanted: " + " | ".join(want))
    ok = False
print(f"{len(pieces)} pieces heard, {len(want)} asked for" + ("" if ok else ": not the same"))
sys.exit(0 if ok else 1)
CHECK

journal="$(ls "$scratch"/home/.local/share/quillmere/children/1/journal-*.tsv)"
cat "$journal"
python3 - "$journal" <<'CHECK' || fail "the journal does not hold the answers given, as typed"
import sys
spelled = {"right": 0, "hint": 0, "missed": 0}
ok = True
for line in open(sys.argv[1], encoding="utf-8"):
    f = line.rstrip("\n").split("\t")
    if f[0] != "answer" or f[6] != "word":
        continue
    w, result, tries = f[5], f[8], f[10:]
    spelled[result] += 1
    # What the session typed for each kind of answer.
    want = {"right": [w], "hint": [w + "s", w], "missed": [w[:2] + w[3:], w + w[-1]]}[result]
    if tries != want:
        print(f"{w} ({result}): typed {tries}, the journal should say {want}")
        ok = False
print("whole words: right the first time, at the second try, missed:", spelled)
sys.exit(0 if ok and list(spelled.values()) == [4, 3, 3] else 1)
CHECK

# The Progress window, as a parent opens it: "Show Introduction screen",
# "Options...", "Progress...". Each is found by its window's place.
window_of() {
  local id
  for id in $(in_session xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    eval "$(in_session xdotool getwindowgeometry --shell "$id")"
    [ "$WIDTH" -lt 1280 ] && return 0
  done
  return 1
}
click() { in_session xdotool mousemove "$1" "$2" click 1; }
click 48 72                        # "Show Introduction screen" (120, 720 twips; 1215 x 735)
within 10 window_of '^Quillmere$' || fail "the introduction screen did not come back"
click $((X + 50)) $((Y + 20))      # "Options..." (120, 120 twips; 1335 x 375)
within 10 window_of '^Options$' || fail "the Options window did not open"
sleep 0.5
picture whole-word-options
click $((X + 50)) $((Y + HEIGHT - 25)) # "Progress...", at the foot on the left
within 10 window_of '^Progress$' || fail "the Progress window did not open"
echo "the Progress window: ${WIDTH} x ${HEIGHT} at ${X}, ${Y}"
sleep 0.5
picture whole-word-progress
in_session xdotool key Escape
echo "whole-word session test passed"
