# SPDX-License-Identifier: MIT
# Install layout and the Debian package.
include(GNUInstallDirs)
install(TARGETS tarvenox tarvenox-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window presenter, loaded by the program when it opens a window.
install(TARGETS tarvenox-window LIBRARY DESTINATION ${TARVENOX_WINDOW_MODULE_DIR})

# The package's documents as Debian wants them: the manual pages and the
# native changelog compressed (gzip -n: the same bytes every build), and the
# machine-readable copyright file, which takes the glyph data's terms from
# the installed unifont package.
set(TARVENOX_PACKAGE_DOCS ${CMAKE_BINARY_DIR}/package-docs)
file(STRINGS ${CMAKE_SOURCE_DIR}/docs/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^tarvenox \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "docs/changelog does not begin with version ${PROJECT_VERSION}: ${changelog_head}")
endif()
set(package_doc_files)
foreach(source docs/tarvenox.1 docs/tarvenox-report.1 docs/changelog)
  get_filename_component(name ${source} NAME)
  set(compressed ${TARVENOX_PACKAGE_DOCS}/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVENOX_PACKAGE_DOCS}
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/${source} ${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND package_doc_files ${compressed})
endforeach()
set(unifont_copyright /usr/share/doc/unifont/copyright)
if(NOT EXISTS ${unifont_copyright})
  message(FATAL_ERROR "${unifont_copyright} not found: the package's copyright file takes the glyph data's terms from it (Debian package unifont)")
endif()
add_custom_command(
  OUTPUT ${TARVENOX_PACKAGE_DOCS}/copyright
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVENOX_PACKAGE_DOCS}
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/make_copyright.sh ${CMAKE_SOURCE_DIR}/LICENSE ${unifont_copyright}
          ${TARVENOX_PACKAGE_DOCS}/copyright
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_copyright.sh ${CMAKE_SOURCE_DIR}/LICENSE ${unifont_copyright}
  COMMENT "Writing the package's copyright file"
  VERBATIM)
list(APPEND package_doc_files ${TARVENOX_PACKAGE_DOCS}/copyright)
add_custom_target(tarvenox_package_docs ALL DEPENDS ${package_doc_files})

install(FILES ${TARVENOX_PACKAGE_DOCS}/tarvenox.1.gz ${TARVENOX_PACKAGE_DOCS}/tarvenox-report.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${TARVENOX_PACKAGE_DOCS}/changelog.gz ${TARVENOX_PACKAGE_DOCS}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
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
  "Runs a sine and a square-root test of 15,001 passes each on the x87 unit\nor on a bit-identical software replacement, and compares them with a\n22-second reference machine on a PC-9801 style screen.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Every dependency comes from dpkg-shlibdeps, SDL2 too: it reads the window
# module as well as the programs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
