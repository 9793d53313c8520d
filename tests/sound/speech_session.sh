#!/usr/bin/env bash
# Spoken words through a real sound server, the way a child's session goes.
# A PulseAudio of the test's own (a null sink, no hardware) and an Xvfb;
# quillmere with "Read each new word aloud" on and a list of 16 words, pressed
# with xdotool; the sink's monitor recorded with parec. Ten questions, each:
# the word read aloud as it comes; the speaker pressed (word, first hint);
# a wrong answer and the speaker pressed twice at once, the first press
# stopped by the second (word, both hints); a second wrong answer and the
# next question. That is 60 words to hear. After the fifth question the
# sound server is ended and started again.
#
# The recordings are cut at their silences and each piece matched with the
# program's own synthesis of the list's words (speech_match): every piece
# must be a word of the list, each question's pieces must be A | A B | A B C
# (the word, then its hints, the same words each time), and nothing else
# may be heard. The sound server must hold at most one stream of the
# program's at any time. Esc must end the program within 200 ms.
#
#   tests/sound/speech_session.sh BIN_DIR
#
# BIN_DIR holds quillmere, its speech module, speech_match and the data files. Exit 77 (skipped)
# when pulseaudio, pactl, parec, Xvfb, xdotool, xwd or python3 is missing. As root,
# everything runs as the user nobody, from copies in a scratch folder.
set -euo pipefail

bin="$(cd "${1:?usage: speech_session.sh BIN_DIR}" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
test_name="sound session test"
. "$here/../support/session.sh"
. "$here/sound_session.sh"

make_scratch
printf '[speech]\nreadAloud=true\n' > "$scratch/home/.config/quillmere/quillmere.conf"
begin_session

# The program's streams at the server now.
streams() { in_session pactl list sink-inputs 2>/dev/null | grep -c 'application.process.binary = "quillmere"' || true; }
most_streams=0
count_streams() {
  local n; n="$(streams)"
  [ "$n" -gt "$most_streams" ] && most_streams="$n"
  return 0
}

start_server
start_recording part1

start_program

# The speaker button, on the main screen of 1280 x 720 (at 96 dpi, 15 twips
# a pixel: 855 twips right of the centre and 2100 below it, 615 wide).
press_speaker() { in_session xdotool mousemove 717 520 click 1; }
# A fingerprint of the speaker button's pixels (a dump of the screen by xwd).
button_look() {
  in_session xwd -root -silent | python3 -c '
import hashlib, struct, sys
data = sys.stdin.buffer.read()
header = struct.unpack(">25I", data[:100])
size, width, bpp, line, colours = header[0], header[4], header[11], header[12], header[19]
pixels = data[size + colours * 12:]
crop = b"".join(pixels[y * line + 697 * bpp // 8:y * line + 738 * bpp // 8] for y in range(500, 541))
print(hashlib.sha1(crop).hexdigest())'
}

# Waits (at most 10 s each) until the program's stream has played and
# stopped again.
heard_out() {
  within 10 playing || echo "nothing was played after $1"
  count_streams
  within 10 corked || echo "the sound went on after $1"
  sleep 0.3                        # a gap the recording is cut at
}

question() {
  heard_out "question $1 came"     # the word, read aloud as the question comes
  press_speaker                    # the word and the first hint
  heard_out "the speaker was pressed on question $1"
  key z Return; sleep 0.3          # wrong (no word holds a z): the second hint is shown
  press_speaker; press_speaker     # the first press stopped by the second
  heard_out "the speaker was pressed twice on question $1"
  key z Return; sleep 0.3          # wrong again: the answer and "Next"
}

key Return                         # "Let's get on with it..."
for q in 1 2 3 4 5; do
  question "$q"
  [ "$q" -lt 5 ] && key Return     # the next question
done

# The sound server goes away and comes back: the speaker button is greyed
# while it is away and comes back by itself, and the next question's word
# is heard without anything done about it.
kill "$recorder"
enabled_look="$(button_look)"
in_session pulseaudio -k 2>/dev/null || kill "$server"
wait "$server" 2>/dev/null || true
greyed() { [ "$(button_look)" != "$enabled_look" ]; }
away_at=$SECONDS
within 10 greyed || fail "the speaker button was not greyed while the sound server was away"
echo "the speaker button greyed $((SECONDS - away_at)) s (at most) after the server went away"
start_server
start_recording part2
back() { [ "$(button_look)" = "$enabled_look" ]; }
back_at=$SECONDS
within 15 back || fail "the speaker button did not come back with the sound server"
echo "the speaker button came back $((SECONDS - back_at)) s (at most) after the server"
key Return
for q in 6 7 8 9 10; do
  question "$q"
  [ "$q" -lt 10 ] && key Return
done
sleep 0.5
count_streams

# Esc ends the program at once (counted from when xdotool has sent it).
in_session xdotool key --delay 0 Escape
key_sent="$(date +%s%N)"
gone() { ! kill -0 "$program" 2>/dev/null || grep -q '^[0-9]* ([^)]*) Z' "/proc/$program/stat" 2>/dev/null; }
while ! gone; do
  [ $(( ($(date +%s%N) - key_sent) / 1000000 )) -lt 5000 ] || break
  sleep 0.005
done
ended_ms=$(( ($(date +%s%N) - key_sent) / 1000000 ))
kill "$recorder" 2>/dev/null || true
sleep 0.2

"$bin/speech_match" "$scratch/part1.raw" "$scratch/bin/wordlist.txt" > "$scratch/part1.txt" || fail "speech_match failed"
"$bin/speech_match" "$scratch/part2.raw" "$scratch/bin/wordlist.txt" > "$scratch/part2.txt" || fail "speech_match failed"
echo "pieces heard before the server's restart (start, length, word, score, next best):"
cat "$scratch/part1.txt"
echo "pieces heard after it:"
cat "$scratch/part2.txt"
echo "the program's streams at the server, at most: $most_streams"
echo "Esc to the end of the program: $ended_ms ms"

python3 - "$scratch/part1.txt" "$scratch/part2.txt" <<'CHECK' || fail "the words heard are not the words asked for"
import sys
# A piece is a word when it matches that word's synthesis well and the next
# best word clearly less.
MATCH, MARGIN = 0.7, 0.15
ok = True
heard = 0
for path in sys.argv[1:]:
    pieces = [line.split() for line in open(path)]
    words = []
    for start, length, word, score, second in pieces:
        if float(score) < MATCH or float(score) - float(second) < MARGIN:
            print(f"{path}: the piece at {start} s ({length} s) is no word of the list: best {word} {score}, next {second}")
            ok = False
        words.append(word)
    heard += len(words)
    if len(words) != 30:
        print(f"{path}: {len(words)} pieces heard, 30 asked for: {' '.join(words)}")
        ok = False
        continue
    for q in range(5):
        a = words[q * 6:q * 6 + 6]
        want = [a[0], a[0], a[2], a[0], a[2], a[5]]
        if a != want or len({a[0], a[2], a[5]}) != 3:
            print(f"{path}: question {q + 1} was heard as {' | '.join([a[0], ' '.join(a[1:3]), ' '.join(a[3:])])}")
            ok = False
print(f"{heard} of 60 words heard and matched" if ok else f"{heard} pieces heard, not all matched")
sys.exit(0 if ok else 1)
CHECK
[ "$most_streams" -le 1 ] || fail "the program had $most_streams streams at the server at once"
[ "$ended_ms" -lt 200 ] || fail "the program ended $ended_ms ms after Esc (at most 200)"
echo "sound session test passed"
