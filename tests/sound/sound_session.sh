# Shared by the scripts that run the program with a sound server of its own
# (tests/sound/*_session.sh). Source it after tests/support/session.sh, with
# `bin` (the folder of the built program) and `here` set.

# Skips unless the tools of a sound session are installed; then a scratch
# folder with the program's copy and the test's word list (words.txt) in
# $scratch/bin and a home of its own, removed at the end with every process
# put in `pids` (kept with KEEP_SCRATCH=1). The test starts and ends the
# sound server itself: no client may start one.
make_scratch() {
  need_tools pulseaudio pactl parec Xvfb xdotool xwd python3
  scratch="$(mktemp -d)"
  pids=()
  trap end_scratch EXIT
  chmod 755 "$scratch"
  mkdir -p "$scratch/runtime" "$scratch/home/.config/pulse" "$scratch/home/.config/quillmere" "$scratch/bin"
  chmod 700 "$scratch/runtime"
  cp "$bin/quillmere" "$bin/quillmere-speech.so" "$bin/readme.rtf" "$bin/wind mill.fgr" "$scratch/bin/"
  cp "$here/words.txt" "$scratch/bin/wordlist.txt"
  echo "autospawn = no" > "$scratch/home/.config/pulse/client.conf"
}
end_scratch() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "${KEEP_SCRATCH:-}" ]; then echo "kept: $scratch"; else rm -rf "$scratch"; fi
}

# Once the scratch folder holds what the test puts there: the session's
# user and environment; in_session runs a command in it.
begin_session() {
  carry_sanitizer_settings "$scratch/bin"
  run_as_session_user "$scratch/runtime" "$scratch/home" "$scratch/bin"
  session=(env -i PATH="$PATH" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" LANG=C.UTF-8 "${sanitizer_env[@]}")
}
in_session() { "${as_user[@]}" "${session[@]}" DISPLAY="${display:-}" "$@"; }

# PulseAudio with one null sink, "speech"; its process in `server`.
server=""
start_server() {
  ( exec "${as_user[@]}" "${session[@]}" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
      -L module-native-protocol-unix -L "module-null-sink sink_name=speech" -L module-always-sink \
      >> "$scratch/pulseaudio.log" 2>&1 ) &
  server=$!
  pids+=("$server")
  within 20 in_session pactl info >/dev/null 2>&1 || { cat "$scratch/pulseaudio.log" >&2; fail "PulseAudio did not start"; }
}
# Records the sink into $scratch/$1.raw; its process in `recorder`.
recorder=""
start_recording() {
  ( exec "${as_user[@]}" "${session[@]}" parec -d speech.monitor --format=s16le --rate=22050 --channels=1 \
      --latency-msec=20 > "$scratch/$1.raw" 2>> "$scratch/parec.log" ) &
  recorder=$!
  pids+=("$recorder")
  # Recording once its first samples (the sink's silence) are in the file:
  # what is played from then on is heard from its start.
  recording() { [ -s "$scratch/$1.raw" ]; }
  within 20 recording "$1" || { cat "$scratch/parec.log" >&2; fail "parec did not record"; }
}

# An Xvfb of 1280 x 720 (`display`), then the program on it (`program`),
# once its introduction screen is up.
start_program() {
  ( exec "${as_user[@]}" "${session[@]}" Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp \
      3> "$scratch/display" 2> "$scratch/xvfb.log" ) &
  pids+=($!)
  within 20 test -s "$scratch/display" || fail "Xvfb did not start"
  display=":$(cat "$scratch/display")"
  ( exec "${as_user[@]}" "${session[@]}" DISPLAY="$display" "$scratch/bin/quillmere" > "$scratch/program.log" 2>&1 ) &
  program=$!
  pids+=("$program")
  within 30 in_session xdotool search --name '^Quillmere$' >/dev/null 2>&1 ||
    { cat "$scratch/program.log" >&2; fail "the introduction screen did not appear"; }
  sleep 1
}

# The program's stream plays while it is not corked: it is corked once what
# it was given has been heard.
corked() { in_session pactl list sink-inputs 2>/dev/null | grep -m1 'Corked:' | grep -q yes; }
playing() { in_session pactl list sink-inputs 2>/dev/null | grep -m1 'Corked:' | grep -q no; }
key() { in_session xdotool key --delay 20 "$@"; }
