# cmake --install and cpack -G DEB: the programs in bin/, their data in share/corvalen/ (where Qtx
# looks for it beside ../share when it is not beside the program), and the menu entry and icon where
# the freedesktop conventions put them.
include(GNUInstallDirs)

install(TARGETS Qtx Snapcrate snapcrate-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS corvalen_sound corvalen_transfers corvalen_print corvalen_history_module corvalen_keychain
                snapcrate_wizard_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/corvalen)
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/sounds/ DESTINATION ${CMAKE_INSTALL_DATADIR}/corvalen/sounds)
# The sample distribution as the build assembled it, its picture bundle (files/Snapcrate.exe) included.
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/distribution/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/corvalen/distribution)
if(CORVALEN_WINDOWS_STUB)
    # The stub of the bundles the net serves, for snapcrate-pack --stub.
    install(FILES ${CORVALEN_WINDOWS_SNAPCRATE} DESTINATION ${CMAKE_INSTALL_DATADIR}/corvalen)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/corvalen-qtx.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/corvalen-qtx.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME corvalen)
set(CPACK_PACKAGE_VENDOR "Corvalen Net")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Net-control logging program Qtx and the Snapcrate self-extractor")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Corvalen Net <net@corvalen.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs and their modules link (Qt, zlib, curl) from dpkg-shlibdeps; the Qt
# platform plugin, the history's SQLite driver, the MQTT client library and libsecret (which
# QtKeychain loads to reach the desktop's secret store) are loaded at run time, so they are named
# here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite, libmosquitto1, libsecret-1-0")
include(CPack)
