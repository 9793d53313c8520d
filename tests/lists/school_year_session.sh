#!/usr/bin/env bash
# A school year's list chosen on a real X server as a parent chooses it:
# the program started as a user starts it (a home of its own, once in
# English and once in German), "Change Word List" pressed with the keyboard,
# the list taken from the menu the button opens (school_year.py), and the
# first question of the quiz checked to be a word of that list.
#
#   tests/lists/school_year_session.sh BIN_DIR
#
# Exit 77 (skipped) when Xvfb, xdotool or python3 is missing; exit 1 then
# instead where QUILLMERE_CI_NO_SKIPS=1. As root, everything runs as the
# user nobody, from copies in a scratch folder.
set -euo pipefail

bin="$(cd "${1:?usage: school_year_session.sh BIN_DIR}" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
test_name="school-year list session test"
. "$here/../support/session.sh"
need_tools Xvfb xdotool python3

scratch="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
chmod 755 "$scratch"
mkdir -p "$scratch/runtime" "$scratch/bin"
chmod 700 "$scratch/runtime"
cp -r "$bin/quillmere" "$bin/quillmere-speech.so" "$bin/translations" "$bin/lists" "$bin"/wordlist*.txt \
  "$bin"/readme*.rtf "$bin/wind mill.fgr" "$scratch/bin/"
carry_sanitizer_settings "$scratch/bin"
run_as_session_user "$scratch/runtime" "$scratch/bin"
session=(env -i PATH="$PATH" XDG_RUNTIME_DIR="$scratch/runtime" "${sanitizer_env[@]}")

( exec "${as_user[@]}" "${session[@]}" Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp \
    3> "$scratch/display" 2> "$scratch/xvfb.log" ) &
pids+=($!)
has_display() { [ -s "$scratch/display" ]; }
within 20 has_display || fail "Xvfb did not start"
in_session=("${as_user[@]}" "${session[@]}" DISPLAY=":$(cat "$scratch/display")")

for language in en de; do
  case "$language" in
    en) locale=en_GB.UTF-8 name="Year 3-4" caption="Change Word List" start="Let's get on with it..." ;;
    de) locale=de_DE.UTF-8 name="Klasse 1-2" caption="Andere Wortliste" start="Los geht's ..." ;;
  esac
  home="$scratch/home-$language"
  mkdir -p "$home"
  [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$home"
  texts="$scratch/runtime/texts-$language.txt"
  ( "${in_session[@]}" HOME="$home" LANG="$locale" QUILLMERE_VISIBLE_TEXTS="$texts" "$scratch/bin/quillmere" \
      > "$scratch/program-$language.log" 2>&1
    echo $? > "$scratch/status-$language" ) &
  pids+=($!)
  python3 "$here/school_year.py" --texts "$texts" --list-name "$name" --list "$scratch/bin/lists/$name.txt" \
    --caption "$caption" --start "$start" -- "${in_session[@]}" \
    || { cat "$scratch/program-$language.log" >&2; fail "choosing $name ($locale)"; }
  ended() { [ -s "$scratch/status-$language" ]; }
  within 10 ended || fail "Esc did not end the program ($locale)"
  [ "$(cat "$scratch/status-$language")" -eq 0 ] || fail "the program ended with status $(cat "$scratch/status-$language")"
  # The choice is the one the next start takes.
  grep -q "lists/$name.txt" "$home/.config/quillmere/quillmere.conf" || fail "$name was not remembered ($locale)"
done
echo "$test_name passed"
