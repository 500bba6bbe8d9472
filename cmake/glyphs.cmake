# SPDX-License-Identifier: MIT
# The character generator: a glyph table built from Unifont's Japanese glyph
# set at build time and compiled into the program.
set(TARVENOX_UNIFONT_HEX /usr/share/unifont/unifont_jp.hex CACHE FILEPATH "Unifont .hex file the glyph table is built from")
if(NOT EXISTS ${TARVENOX_UNIFONT_HEX})
  message(FATAL_ERROR "${TARVENOX_UNIFONT_HEX} not found (Debian package unifont)")
endif()
# The generator runs on the build machine: in a cross build it is built for
# the host as a project of its own (tools/host).
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(TARVENOX_HOST_CXX g++ CACHE STRING "C++ compiler for the tools the build runs")
  set(host_tools ${CMAKE_BINARY_DIR}/host-tools)
  ExternalProject_Add(host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools/host
    BINARY_DIR ${host_tools}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${TARVENOX_HOST_CXX}
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${host_tools}/make_glyph_table ${host_tools}/make_shift_jis_texts)
  set(glyph_tool ${host_tools}/make_glyph_table)
  set(glyph_tool_target host_tools)
else()
  add_executable(make_glyph_table ${CMAKE_SOURCE_DIR}/tools/make_glyph_table.cpp)
  set(glyph_tool make_glyph_table)
  set(glyph_tool_target make_glyph_table)
endif()
set(TARVENOX_GLYPH_TABLE ${CMAKE_BINARY_DIR}/generated/glyph_table.cpp)
add_custom_command(
  OUTPUT ${TARVENOX_GLYPH_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${glyph_tool} ${TARVENOX_UNIFONT_HEX} ${TARVENOX_GLYPH_TABLE}
  DEPENDS ${glyph_tool_target} ${TARVENOX_UNIFONT_HEX}
  COMMENT "Building the glyph table from ${TARVENOX_UNIFONT_HEX}"
  VERBATIM)
target_sources(tarvenox_screen PRIVATE ${TARVENOX_GLYPH_TABLE})
