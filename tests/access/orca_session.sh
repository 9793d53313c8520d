#!/usr/bin/env bash
# The program played by ear and by keyboard alone, with the Orca screen
# reader, as a child who cannot see the screen plays it. Everything is real:
# an Xvfb, a session bus of the test's own (which starts the accessibility
# bus, at-spi2-core, when asked for it), a speech-dispatcher with its dummy
# voice, Orca with its debug log, and a PulseAudio with a null sink for the
# program's own voice. Orca starts first, as a screen reader is running
# before a child's program is started; the program is started as a user
# starts it, and driven with xdotool's keys only (orca_session.py: a
# missing letter wrong once, then right; Options and Progress by Tab; a
# whole word wrong, then missed). What Orca said is read from its log.
#
#   tests/access/orca_session.sh BIN_DIR
#
# Exit 77 (skipped) when a tool is missing; exit 1 then instead where
# QUILLMERE_CI_NO_SKIPS=1. As root, everything runs as the user nobody,
# from copies in a scratch folder (kept with KEEP_SCRATCH=1).
set -euo pipefail

bin="$(cd "${1:?usage: orca_session.sh BIN_DIR}" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
sound="$here/../sound"
test_name="Orca session test"
. "$here/../support/session.sh"
. "$sound/sound_session.sh"
need_tools orca dbus-daemon speech-dispatcher
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "pyatspi is not installed (python3-pyatspi)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "the accessibility bus is not installed (at-spi2-core)"

# The sound tests' list of words with sentences.
here="$sound" make_scratch
cp "$sound/words.sentences.txt" "$scratch/bin/wordlist.sentences.txt"
mkdir -p "$scratch/home/speechd" "$scratch/home/orca"
# The dummy voice, heard by nobody: Orca's log says what it was given.
printf 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\nAudioOutputMethod "alsa"\nAudioALSADevice "null"\n' \
  > "$scratch/home/speechd/speechd.conf"
# The log is read while Orca runs: Orca's own customisation file (read at
# its start) has each line written out at once, not when a buffer fills.
printf 'import orca.debug\nif orca.debug.debugFile:\n    orca.debug.debugFile.reconfigure(line_buffering=True)\n' \
  > "$scratch/home/orca/orca-customizations.py"
begin_session
# Orca starts only where its user runs no other Orca, which it asks pgrep
# for; tests of other sessions run as the same user side by side. The
# session's pgrep counts only the Orcas of this session (its runtime folder).
mkdir -p "$scratch/tools"
cat > "$scratch/tools/pgrep" <<'PGREP'
#!/bin/sh
for p in $(/usr/bin/pgrep "$@"); do
  tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" && echo "$p"
done
exit 0
PGREP
chmod 755 "$scratch/tools" "$scratch/tools/pgrep"
start_server
# The program's own voice, recorded from the sink.
start_recording voice

( exec "${as_user[@]}" "${session[@]}" Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp \
    3> "$scratch/display" 2> "$scratch/xvfb.log" ) &
pids+=($!)
within 20 test -s "$scratch/display" || fail "Xvfb did not start"
display=":$(cat "$scratch/display")"
bus="unix:path=$scratch/runtime/bus"
( exec "${as_user[@]}" "${session[@]}" dbus-daemon --session --nofork --address="$bus" \
    > "$scratch/bus.log" 2>&1 ) &
pids+=($!)
within 20 test -S "$scratch/runtime/bus" || fail "the session bus did not start"
session+=(DBUS_SESSION_BUS_ADDRESS="$bus")
# Its dummy voice plays nowhere: the sound server is the program's alone,
# and what is recorded from it is the program's own voice.
( exec "${as_user[@]}" "${session[@]}" PULSE_SERVER="unix:$scratch/no-sound-server" speech-dispatcher --run-single --timeout 0 -C "$scratch/home/speechd" \
    -L "$scratch/home" > "$scratch/speechd.log" 2>&1 ) &
pids+=($!)
within 20 test -S "$scratch/runtime/speech-dispatcher/speechd.sock" || fail "speech-dispatcher did not start"
( exec "${as_user[@]}" "${session[@]}" PATH="$scratch/tools:$PATH" DISPLAY="$display" orca --user-prefs "$scratch/home/orca" \
    --debug-file "$scratch/home/orca.log" > "$scratch/orca.out" 2>&1 ) &
pids+=($!)
# Orca is ready once it has said so and listens to the accessibility bus.
orca_ready() {
  grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$scratch/home/orca.log" 2>/dev/null &&
    grep -q "ORCA: Starting registry" "$scratch/home/orca.log"
}
within 120 orca_ready || { tail -n 40 "$scratch/orca.out" >&2; fail "Orca did not start"; }

( "${as_user[@]}" "${session[@]}" DISPLAY="$display" "$scratch/bin/quillmere" > "$scratch/program.log" 2>&1
  echo $? > "$scratch/status" ) &
pids+=($!)

/usr/bin/python3 "$here/orca_session.py" --log "$scratch/home/orca.log" --list "$scratch/bin/wordlist.txt" \
  --voice "$scratch/voice.raw" --tree "$here/atspi_tree.py" -- "${as_user[@]}" "${session[@]}" DISPLAY="$display" ||
  { cat "$scratch/program.log" >&2; fail "see above"; }
ended() { [ -s "$scratch/status" ]; }
within 20 ended || fail "Esc did not end the program"
[ "$(cat "$scratch/status")" -eq 0 ] || fail "the program ended with status $(cat "$scratch/status")"
echo "$test_name passed"
