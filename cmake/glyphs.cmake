# The character generator: a glyph table built from Unifont's Japanese glyph
# set at build time and compiled into the program.
set(TARVENOX_UNIFONT_HEX /usr/share/unifont/unifont_jp.hex CACHE FILEPATH "Unifont .hex file the glyph table is built from")
if(NOT EXISTS ${TARVENOX_UNIFONT_HEX})
  message(FATAL_ERROR "${TARVENOX_UNIFONT_HEX} not found (Debian package unifont)")
endif()
add_executable(make_glyph_table ${CMAKE_SOURCE_DIR}/tools/make_glyph_table.cpp)
set(TARVENOX_GLYPH_TABLE ${CMAKE_BINARY_DIR}/generated/glyph_table.cpp)
add_custom_command(
  OUTPUT ${TARVENOX_GLYPH_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND make_glyph_table ${TARVENOX_UNIFONT_HEX} ${TARVENOX_GLYPH_TABLE}
  DEPENDS make_glyph_table ${TARVENOX_UNIFONT_HEX}
  COMMENT "Building the glyph table from ${TARVENOX_UNIFONT_HEX}"
  VERBATIM)
target_sources(tarvenox_screen PRIVATE ${TARVENOX_GLYPH_TABLE})
