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

# The sanitizers' settings (scripts/sanitizer-env.sh) for a session started
# with `env -i`: a program built with them reports and ends the same way
# inside the session as in the tests outside it.
sanitizer_env=()
for variable in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  [ -n "${!variable:-}" ] && sanitizer_env+=("$variable=${!variable}")
done

# Waits, for at most $1 seconds, until the command after it succeeds.
within() {
  local seconds="$1"; shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
