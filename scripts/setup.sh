#!/usr/bin/env bash
# Installs what building and testing Quillmere needs on Debian 12, then
# configures and builds in build/. Sourced by ./run and ./test. With
# arguments, builds only those targets (./run: the program and its data).
set -euo pipefail

# qt6-tools-dev, qt6-l10n-tools: lrelease compiles the translations; qt6-translations-l10n:
# Qt's own texts (message box buttons, file dialogs) in the same languages.
# qt6-wayland: the program runs natively in Wayland sessions; dbus: the
# tests' private session bus (dbus-run-session).
PACKAGES=(build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation
          libespeak-ng-dev espeak-ng-data libpulse-dev pkg-config qt6-wayland dbus
          qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)

"$(dirname "${BASH_SOURCE[0]}")/install-missing.sh" "${PACKAGES[@]}"

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$here" -B "$here/build" -DQUILLMERE_WERROR=$werror
if [ $# -gt 0 ]; then
  cmake --build "$here/build" -j"$(nproc)" --target "$@"
else
  cmake --build "$here/build" -j"$(nproc)"
fi
