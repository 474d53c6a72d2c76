# `make package`: a Debian package of what `cmake --install` puts in place.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "hourbloom")
set(CPACK_PACKAGE_VENDOR "The Hourbloom developers")
set(CPACK_PACKAGE_CONTACT "The Hourbloom developers <hourbloom@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Plan the day in pomodoros and keep a diary per task")
set(CPACK_PACKAGE_DESCRIPTION "A personal time manager for the Pomodoro Technique: an activity \
sheet, a day's plan with estimates, a timer with sound cues and white noise, a diary per task \
and a timetable of 25 + 5-minute segments. All data stays on the machine.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
# The libraries the binary and the sound module link, found by dpkg-shlibdeps;
# the plugins Qt loads at run time are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, fonts-noto-color-emoji, pulseaudio | pipewire-pulse")
include(CPack)
