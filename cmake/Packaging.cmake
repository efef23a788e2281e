# `make package`: a Debian package of both programs in the system layout, the "system"
# install component (programs in /usr/bin; resources, desktop entry, icon, AppStream data,
# manual pages and the user service in resources/CMakeLists.txt). A plain `cmake --install`
# leaves that component out and keeps the one-folder layout of `make install`.
install(TARGETS wardserv pagewarden pagewarden-render-guard RUNTIME DESTINATION bin COMPONENT system EXCLUDE_FROM_ALL)
# Symbols bound at start, so the whole relocation table is read-only (Debian's hardening).
set_property(TARGET wardserv pagewarden APPEND PROPERTY LINK_OPTIONS LINKER:-z,relro,-z,now)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pagewarden)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Norvane Software")
set(CPACK_PACKAGE_CONTACT "Norvane Software <pagewarden@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${PW_PACKAGE_PREFIX})
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};system;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.org/)
# The first line is the synopsis; CPack indents the rest and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "web page change monitor for the desktop
Pagewarden watches web pages for one desktop user. The addresses of the
pages are kept in URL Lists, arranged in a tree of folders. The server
wardserv retrieves them on request or on a schedule, also headless as a
systemd user service, and files new and changed pages in each list's
WebBox with the changed passages framed and chosen keywords marked.

The client pagewarden shows the WebBoxes in a graphic-free browser and
holds the setup, schedule, retrieval reports, action log, bookmark import
and a library of ready-made URLs.")
# Library dependencies come from the binaries. Qt loads the SQLite driver (Firefox
# bookmarks) as a plugin, which no binary names, so it is listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# Pages written by scripts are rendered in Chromium; notifications go through Apprise; Qt's
# own texts (standard buttons, file dialogs) in the user's language come from Debian's Qt
# translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "chromium, apprise, qt6-translations-l10n")
# Dial-up goes through NetworkManager's nmcli.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "network-manager")
# Directories that the install creates get the usual modes, whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
