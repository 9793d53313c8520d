#!/usr/bin/env bash
# Checks Quillmere as an installed program: installs into a throw-away prefix
# and validates the menu entry and the AppStream metadata there, builds the
# Debian package and checks it with lintian, installs it with apt-get, starts
# `quillmere` as the menu entry does, then removes the package and checks that
# its files are gone.
# Builds in build-package/ (or the folder given as $1). Needs root or sudo.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-package}"
app_id=io.github.quillmere.Quillmere
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

"$here/scripts/install-missing.sh" build-essential cmake qt6-base-dev qt6-tools-dev qt6-l10n-tools libgl-dev fonts-liberation \
  libespeak-ng-dev espeak-ng-data libpulse-dev pkg-config desktop-file-utils appstream dpkg-dev file lintian groff-base

fail() { echo "package-check: FAILED: $*" >&2; exit 1; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$here" -B "$build" -DQUILLMERE_WERROR=$werror -DQUILLMERE_TESTS=OFF -DQUILLMERE_BENCH=OFF
cmake --build "$build" -j"$(nproc)"

echo "== cmake --install into a throw-away prefix"
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix"
for f in bin/quillmere bin/quillmere-render "lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/quillmere/quillmere-speech.so" share/quillmere/wordlist.txt share/quillmere/readme.rtf \
         "share/quillmere/lists/Year 3-4.en.txt" "share/quillmere/lists/Klasse 1-2.de.sentences.txt" \
         "share/quillmere/wind mill.fgr" "share/applications/$app_id.desktop" \
         "share/metainfo/$app_id.metainfo.xml" "share/icons/hicolor/scalable/apps/$app_id.svg" \
         share/doc/quillmere/copyright share/doc/quillmere/changelog.gz \
         share/man/man6/quillmere.6.gz share/man/man6/quillmere-render.6.gz; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
for page in quillmere quillmere-render; do
  # Each page formats without a warning from groff.
  warnings="$(zcat "$prefix/share/man/man6/$page.6.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)"
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done

echo "== cpack"
rm -f "$build"/quillmere_*.deb
(cd "$build" && cpack -G DEB)
version="$(sed -n 's/^project(quillmere VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
deb="$build/quillmere_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb"
dpkg-deb --field "$deb"
echo "package size: $(stat -c %s "$deb") bytes"

echo "== lintian"
# No error, and no warning but those explained in lintian-overrides.txt.
lintian --allow-root --tag-display-limit 0 --fail-on error,warning \
  --suppress-tags-from-file "$here/scripts/lintian-overrides.txt" "$deb" || fail "lintian"

echo "== apt-get install"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "$deb"
dpkg -L quillmere > "$scratch/files"
exe="$(command -v quillmere)" || fail "quillmere is not on the PATH"
[ "$exe" = /usr/bin/quillmere ] || fail "quillmere found at $exe"
for program in quillmere quillmere-render; do
  "$program" --version | grep -q "^$program $version\$" || fail "$program --version does not say $version"
done
# The speech module, where the program looks for it (beside it, then ../lib/<multiarch>/quillmere).
module="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/quillmere/quillmere-speech.so"
[ -f "$module" ] || fail "the speech module is not at $module"
grep -qx "$module" "$scratch/files" || fail "the speech module is not the package's"
if ldd /usr/bin/quillmere /usr/bin/quillmere-render "$module" | grep -q "not found"; then
  fail "a library is missing: $(ldd /usr/bin/quillmere /usr/bin/quillmere-render "$module" | grep 'not found')"
fi

echo "== start quillmere (the menu entry's command) for 5 seconds"
exec_line="$(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop")"
# A user of their own: the program makes its per-user folder under this home.
user_home="$scratch/home"
mkdir -p "$user_home"
status=0
HOME="$user_home" XDG_DATA_HOME="" QT_QPA_PLATFORM=offscreen timeout 5 $exec_line || status=$?
# Still running when timeout ended it (124) is what a started program does.
[ "$status" -eq 124 ] || fail "quillmere ended with status $status before the time was up"
[ -f "$user_home/.local/share/quillmere/wordlist.txt" ] || fail "no per-user word list was made"

echo "== apt-get remove"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get remove -y quillmere
left=0
while IFS= read -r f; do
  if [ -f "$f" ] || [ -L "$f" ]; then echo "left behind: $f" >&2; left=1; fi
done < "$scratch/files"
[ "$left" -eq 0 ] || fail "files of the package are still there"
command -v quillmere >/dev/null && fail "quillmere is still on the PATH"
echo "package-check: all checks passed"
