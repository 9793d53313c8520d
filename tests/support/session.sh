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
