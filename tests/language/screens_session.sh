#!/usr/bin/env bash
# The program in a whole session on a real display server, once with
# LANG=de_DE.UTF-8 and once with LANG=en_GB.UTF-8, started as a user starts
# it, its screens visited with the keyboard (screens.py: the introduction,
# the help, Options, Progress, a question, the hint after a wrong answer,
# the answer after a second one, the save panel over a design) and each
# screen's texts, as the program itself lists them
# (QUILLMERE_VISIBLE_TEXTS), checked for the session's language: no
# English in German, only the English texts in English.
#
#   tests/language/screens_session.sh BIN_DIR x11|wayland [PICTURES]
#
# x11: an Xvfb, keys by xdotool, pictures by xwd. wayland: a headless sway
# (no XWayland), keys by wtype, pictures by grim. PICTURES, when given, is
# a folder that receives a picture of every screen. Exit 77 (skipped) when
# a tool is missing; exit 1 then instead where QUILLMERE_CI_NO_SKIPS=1. As
# root, everything runs as the user nobody, from copies in a scratch folder.
set -euo pipefail

bin="$(cd "${1:?usage: screens_session.sh BIN_DIR x11|wayland [PICTURES]}" && pwd)"
display_server="${2:?usage: screens_session.sh BIN_DIR x11|wayland [PICTURES]}"
pictures="${3:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
test_name="language screens test ($display_server)"
. "$here/../support/session.sh"
case "$display_server" in
  x11) tools=(Xvfb xdotool xwd python3) ;;
  wayland) tools=(sway swaymsg grim wtype python3) ;;
  *) fail "no display server $display_server" ;;
esac
need_tools "${tools[@]}"
if [ "$display_server" = wayland ]; then
  plugin_dir="$(dirname "$(find /usr/lib -path '*qt6/plugins/platforms/libqxcb.so' -print -quit 2>/dev/null)")"
  [ -e "$plugin_dir/libqwayland-generic.so" ] || skip "Qt's Wayland plugin is not installed (qt6-wayland)"
fi

mapfile -t data < <(program_data "$bin")
start_program_scratch "$bin" "$display_server" "${program_files[@]}" "${data[@]}"

if [ "$display_server" = x11 ]; then
  start_xvfb
else
  # No key repeat: a program slowed down (the sanitizers, two loaded cores)
  # may read a key's release after its repeat delay, and take one Tab for two.
  printf 'output HEADLESS-1 resolution 1280x800 bg #000000 solid_color\nxwayland disable\ninput type:keyboard repeat_rate 0\n' \
    > "$scratch/sway.config"
  ( exec "${as_user[@]}" "${session[@]}" HOME="$scratch/runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
      WLR_RENDERER=pixman sway --config "$scratch/sway.config" > "$scratch/sway.log" 2>&1 ) &
  pids+=($!)
  ipc() { ls "$scratch"/runtime/sway-ipc.*.sock 2>/dev/null | head -n 1; }
  has_ipc() { [ -n "$(ipc)" ]; }
  within 20 has_ipc || { cat "$scratch/sway.log" >&2; fail "sway did not start"; }
  wayland="$(cd "$scratch/runtime" && ls -d wayland-* | grep -v lock | head -n 1)"
  desktop=(SWAYSOCK="$(ipc)" WAYLAND_DISPLAY="$wayland" XDG_SESSION_TYPE=wayland)
  # A headless sway has no keyboard of its own: one wtype that waits keeps
  # one on the seat, so that no key is lost before the program binds it.
  ( exec "${as_user[@]}" "${session[@]}" "${desktop[@]}" wtype -s 600000 -k F24 ) &
  pids+=($!)
  has_keyboard() { "${as_user[@]}" "${session[@]}" "${desktop[@]}" swaymsg -t get_seats | grep -q '"capabilities": [1-9]'; }
  within 10 has_keyboard || fail "no keyboard on the seat"
fi
in_session=("${as_user[@]}" "${session[@]}" "${desktop[@]}")

for language in de en; do
  case "$language" in
    de) locale=de_DE.UTF-8 list=wordlist.de.txt ;;
    en) locale=en_GB.UTF-8 list=wordlist.txt ;;
  esac
  # A first run: a home of its own, nothing chosen.
  start_program_first_run "$language" "$locale"
  python3 "$here/screens.py" --texts "$texts" --ts "$here/../../data/translations/quillmere_de.ts" \
    --language "$language" --keys "$display_server" --list "$scratch/bin/$list" ${pictures:+--pictures "$pictures"} \
    -- "${in_session[@]}" || { cat "$scratch/program-$language.log" >&2; fail "the screens in $locale"; }
  expect_program_ended "$language" "$locale"
done
echo "$test_name passed"
