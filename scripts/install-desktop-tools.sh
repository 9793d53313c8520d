#!/usr/bin/env bash
# Installs what the desktop tests drive the program with: the X server and
# its tools, a window manager (openbox), a private session bus, a headless Wayland compositor with its
# picture and key tools, a PulseAudio of the tests' own, and the screen
# reader Orca with the accessibility bus, speech-dispatcher and pyatspi; and
# KDE's KVTML word lists (kdeedu-kvtml-data), every one of which the tests read.
set -euo pipefail
"$(dirname "${BASH_SOURCE[0]}")/install-missing.sh" xvfb x11-xserver-utils openbox dbus sway grim wtype qt6-wayland python3 \
  pulseaudio pulseaudio-utils xdotool x11-apps kdeedu-kvtml-data orca at-spi2-core python3-pyatspi speech-dispatcher
