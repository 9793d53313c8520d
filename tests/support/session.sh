# Shared by the scripts that run the real program in a session of their own
# (the Wayland smoke test, the sound session test, the sound server bench).
# Source it after setting `test_name` (how failures and skips call the test).

fail() { echo "$test_name FAILED: $*" >&2; exit 1; }
# Exit 77 (skipped), saying why; a failure where every test must run
# (QUILLMERE_CI_NO_SKIPS=1: CI installs all a test needs).
skip() {
  [ "${QUILLMERE_CI_NO_SKIPS:-}" = 1 ] && fail "$* (and every test must run here: QUILLMERE_CI_NO_SKIPS=1)"
  echo "$test_name skipped: $*"; exit 77
}
# Skips unless every tool named is installed.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
}

# Sets `as_user`, the command prefix the session's programs run under: as
# root, the user nobody (sway and PulseAudio refuse root), who is given the
# folders named; otherwise nothing.
run_as_session_user() {
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$@"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
}

# The session's programs start with a clean environment (env -i), yet a
# program built with the sanitizers needs their settings, and the leak check
# its suppressions in a folder the session's user can read: sets
# `sanitizer_env` (to go after env -i) from this environment, copying the
# suppressions into $1. Empty for an ordinary build's run. With $2 "wayland",
# the leak check unwinds every allocation fully: Qt's Wayland client
# allocates through libwayland-client, which has no frame pointers, and the
# fast unwinder then loses the library's name, so that the suppression of its
# allocations misses them (an ordinary run, or a full unwind, shows them as
# libwayland-client's and libQt6WaylandClient's).
carry_sanitizer_settings() {
  sanitizer_env=()
  local dir="$1" name value file
  for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    value="${!name:-}"
    [ -n "$value" ] || continue
    if [[ "$value" =~ suppressions=([^:]*) ]] && [ -f "${BASH_REMATCH[1]}" ]; then
      file="${BASH_REMATCH[1]}"
      cp "$file" "$dir/lsan-suppressions.txt"
      value="${value/suppressions=$file/suppressions=$dir/lsan-suppressions.txt}"
    fi
    [ "$name" = LSAN_OPTIONS ] && [ "${2:-}" = wayland ] && value="$value:fast_unwind_on_malloc=0"
    sanitizer_env+=("$name=$value")
  done
}

# Waits, for at most $1 seconds, until the command after it succeeds.
within() {
  local seconds="$1"; shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# A scratch folder for a session of the program (`scratch`, with runtime/ and
# bin/), removed at the end with every process put in `pids`; then the
# program and the data named (the arguments after BIN_DIR and the display
# server, x11 or wayland) copied from BIN_DIR into its bin/, given to the
# session's user, and `session` the clean environment the session's
# programs start with.
start_program_scratch() {
  local from="$1" server="$2"; shift 2
  scratch="$(mktemp -d)"
  pids=()
  trap end_program_scratch EXIT
  chmod 755 "$scratch"
  mkdir -p "$scratch/runtime" "$scratch/bin"
  chmod 700 "$scratch/runtime"
  local name
  for name in "$@"; do cp -r "$from/$name" "$scratch/bin/"; done
  carry_sanitizer_settings "$scratch/bin" "$server"
  run_as_session_user "$scratch/runtime" "$scratch/bin"
  session=(env -i PATH="$PATH" XDG_RUNTIME_DIR="$scratch/runtime" "${sanitizer_env[@]}")
}
end_program_scratch() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
# The program's files a session copies, with its data and translations.
program_files=(quillmere quillmere-speech.so translations lists "wind mill.fgr")
program_data() { (cd "$1" && ls -d wordlist*.txt readme*.rtf); }

# An Xvfb of 1280 x 800 for the session, as its user: `desktop` names it.
start_xvfb() {
  ( exec "${as_user[@]}" "${session[@]}" Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp \
      3> "$scratch/display" 2> "$scratch/xvfb.log" ) &
  pids+=($!)
  within 20 test -s "$scratch/display" || fail "Xvfb did not start"
  desktop=(DISPLAY=":$(cat "$scratch/display")")
}

# The program started in the session (`in_session`) as on a first run: a
# home of its own (`home`), LANG=$2, its visible texts listed in `texts`;
# its exit status goes to $scratch/status-$1.
start_program_first_run() {
  local language="$1" locale="$2"
  home="$scratch/home-$language"
  mkdir -p "$home"
  [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$home"
  texts="$scratch/runtime/texts-$language.txt"
  ( "${in_session[@]}" HOME="$home" LANG="$locale" QUILLMERE_VISIBLE_TEXTS="$texts" "$scratch/bin/quillmere" \
      > "$scratch/program-$language.log" 2>&1
    echo $? > "$scratch/status-$language" ) &
  pids+=($!)
}
# The program of start_program_first_run ended by itself, with status 0.
expect_program_ended() {
  local language="$1" locale="$2"
  within 10 test -s "$scratch/status-$language" || fail "Esc did not end the program ($locale)"
  [ "$(cat "$scratch/status-$language")" -eq 0 ] || fail "the program ended with status $(cat "$scratch/status-$language")"
}
