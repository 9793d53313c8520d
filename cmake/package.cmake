# `cpack` in a build folder makes quillmere_<version>_<arch>.deb from the
# install rules. The libraries it needs come from the binaries themselves
# (dpkg-shlibdeps); the fonts are loaded by name at run time, so they are named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillmere")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "spelling game for children rewarded with computer-drawn designs")
set(CPACK_PACKAGE_DESCRIPTION
  "A word is shown with one letter missing, together with a hint word; the child types the letter and a right answer is rewarded with a design drawn slowly over the whole screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quillmere developers <quillmere@localhost>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# Speech: libespeak-ng1 and libqt6multimedia6 come from the binary; the voices
# are data (espeak-ng-data), and Qt Multimedia plays through a PulseAudio
# server (PipeWire's stands in for it). Without them the program runs silent.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "espeak-ng-data, pipewire-pulse | pulseaudio")
include(CPack)
