# A Debian package of the installed tree: `cpack -G DEB` in a build folder. dpkg-shlibdeps
# (Debian package dpkg-dev) reads the programs' libraries, so the Qt packages they need are declared.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillday97)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillday97 developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "inspirational verse for each day of the year")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Quillday97 shows one verse for each day of the year in a small window"
    "with the date and a clock. Started at log-on, it opens each day with"
    "that day's verse. A calendar shows the verse of any other day, and a"
    "built-in editor edits the verse file, a plain text file. The program"
    "comes with 366 verses from the King James Version.")
set(CPACK_PACKAGE_CONTACT "The Quillday97 developers <quillday97@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform, which Qt loads at run time on a Wayland session, and Qt's own
# translations, which put its dialogs (files, fonts, standard buttons) in the interface's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

include(CPack)
