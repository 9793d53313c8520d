#!/usr/bin/env bash
# Speech through a real sound server: starts a PulseAudio of its own with a
# null sink (as the user nobody when run as root) and runs
# bench_speech --server on it: the time from speak() to the first sound at
# the server (goal < 150 ms) and the streams of the program the server holds
# after the words (goal <= 1). Needs pulseaudio and pulseaudio-utils.
#
#   bench/bench_speech_server.sh [BIN_DIR] [WORDS]
set -euo pipefail
bin="$(cd "${1:-$(dirname "$0")/../build/bin}" && pwd)"
words="${2:-100}"
for tool in pulseaudio pactl; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (apt-get install pulseaudio pulseaudio-utils)" >&2; exit 1; }
done
scratch="$(mktemp -d)"
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
chmod 755 "$scratch"
mkdir -p "$scratch/runtime" "$scratch/home/.config/pulse" "$scratch/bin"
chmod 700 "$scratch/runtime"
cp "$bin/bench_speech" "$bin/wordlist.txt" "$scratch/bin/"
echo "autospawn = no" > "$scratch/home/.config/pulse/client.conf"
test_name="bench_speech_server"
. "$(dirname "${BASH_SOURCE[0]}")/../tests/support/session.sh"
run_as_session_user "$scratch/runtime" "$scratch/home" "$scratch/bin"
session=("${as_user[@]}" env -i PATH="$PATH" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" LANG=C.UTF-8)
( exec "${session[@]}" pulseaudio -n --daemonize=no --exit-idle-time=-1 -L module-native-protocol-unix \
    -L "module-null-sink sink_name=bench" -L module-always-sink > "$scratch/pulseaudio.log" 2>&1 ) &
server=$!
for _ in $(seq 100); do "${session[@]}" pactl info >/dev/null 2>&1 && break; sleep 0.1; done
"${session[@]}" "$scratch/bin/bench_speech" --server "$words"
