# Sourced by the guard-rail scripts: what AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer do on a finding. Every report ends the program
# with an error, and leak checking is on; fontconfig's own caches are not
# counted as leaks (lsan-suppressions.txt).
scripts_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$scripts_dir/lsan-suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
