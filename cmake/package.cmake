# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack` in a build folder makes quillmere_<version>_<arch>.deb from the
# install rules. The libraries it needs come from the binaries themselves
# (dpkg-shlibdeps); the fonts are loaded by name at run time, so they are named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillmere developers")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "spelling game for children rewarded with computer-drawn designs")
# The long description, one paragraph in lines short enough for dpkg.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A word is shown with one letter missing, together with a hint word that\n"
  "misses the same letter; the child types the letter, and a right answer is\n"
  "rewarded with a design drawn slowly over the whole screen from curves,\n"
  "circles, triangles, squares, lines and boxes in flowing colours. The\n"
  "designs can also be watched without the quiz or run as a screen saver,\n"
  "and quillmere-render draws them to PNG and SVG files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quillmere developers <quillmere@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# Speech: libespeak-ng1 and libpulse0 come from the binary; the voices are
# data (espeak-ng-data), and the sound plays through a PulseAudio server
# (PipeWire's stands in for it). Without them the program runs silent.
# Wayland sessions: without the toolkit's Wayland plugin the program runs
# through XWayland, where there is one.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "espeak-ng-data, pipewire-pulse | pulseaudio, qt6-wayland, qt6-translations-l10n")
include(CPack)
