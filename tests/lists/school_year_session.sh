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

mapfile -t data < <(program_data "$bin")
start_program_scratch "$bin" x11 "${program_files[@]}" "${data[@]}"
start_xvfb
in_session=("${as_user[@]}" "${session[@]}" "${desktop[@]}")

for language in en de; do
  case "$language" in
    en) locale=en_GB.UTF-8 name="Year 3-4" caption="Change Word List" start="Let's get on with it..." ;;
    de) locale=de_DE.UTF-8 name="Klasse 1-2" caption="Andere Wortliste" start="Los geht's ..." ;;
  esac
  start_program_first_run "$language" "$locale"
  python3 "$here/school_year.py" --texts "$texts" --list-name "$name" --list "$(ls "$scratch/bin/lists/$name".*.txt | grep -v sentences)" \
    --caption "$caption" --start "$start" -- "${in_session[@]}" \
    || { cat "$scratch/program-$language.log" >&2; fail "choosing $name ($locale)"; }
  expect_program_ended "$language" "$locale"
  # The choice is the one the next start takes.
  grep -q "lists/$name\." "$home/.config/quillmere/quillmere.conf" || fail "$name was not remembered ($locale)"
done
echo "$test_name passed"
