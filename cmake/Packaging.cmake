# A Debian package of the whole program: `cpack -G DEB` in a build folder
# (scripts/package does it). Its dependencies are worked out from the
# libraries the programs link, so it installs on the Debian release it was
# built on.
set(CPACK_PACKAGE_NAME kestrow)
set(CPACK_PACKAGE_VENDOR "Kestrow")
set(CPACK_PACKAGE_CONTACT "Kestrow developers <kestrow@kestrow.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Offline browser: copies whole websites to the local disk")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrow downloads whole websites, or chosen parts of them, so that they can be\n\
browsed, copied or exported without a network. It comes as a desktop program\n\
with an embedded browser and as kestrow-cli for servers.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program draws its windows through Qt's platform plugins, which no
# library links: without them it would not start on a desktop.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, shared-mime-info, desktop-file-utils")
# Qt's own texts (standard buttons, file dialogs) in the interface's
# language come with qt6-translations-l10n.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
