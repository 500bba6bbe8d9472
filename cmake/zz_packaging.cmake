# Install layout and the Debian package.
include(GNUInstallDirs)
install(TARGETS tarvenox tarvenox-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window presenter, loaded by the program when it opens a window.
install(TARGETS tarvenox-window LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tarvenox)
install(FILES ${CMAKE_SOURCE_DIR}/docs/tarvenox.1 ${CMAKE_SOURCE_DIR}/docs/tarvenox-report.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The launcher entry, the metainfo and the icons (cmake/desktop.cmake).
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${TARVENOX_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${TARVENOX_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${TARVENOX_ICONS} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvenox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "TARVENOX developers <dev@tarvenox.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "floating-point benchmark with the screen of a PC-9801")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Runs a sine and a square-root test of 15,001 passes each on the x87 unit\n or on a bit-identical software replacement, and compares them with a\n 22-second reference machine on a PC-9801 style screen.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2 is loaded at run time (the window module): named here as well, since
# the program itself no longer links it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
