# SPDX-License-Identifier: MIT
# The window presenter draws through SDL2 and is built twice from the same
# sources: as a module (tarvenox-window.so) that the program loads only when
# it opens a window, so headless and terminal runs map none of SDL and the
# libraries it pulls in; and as a static library for the tests and
# benchmarks that drive the window directly. The module resolves the
# program's own rooms against the program that loads it.
include(GNUInstallDirs)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)

file(GLOB TARVENOX_WINDOW_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/presenters/window_*.cpp)
list(APPEND TARVENOX_WINDOW_SOURCES ${CMAKE_SOURCE_DIR}/platform/presenters/quiet_standard_error.cpp)
get_target_property(presenter_sources tarvenox_presenters SOURCES)
list(REMOVE_ITEM presenter_sources ${TARVENOX_WINDOW_SOURCES})
set_property(TARGET tarvenox_presenters PROPERTY SOURCES ${presenter_sources})

add_library(tarvenox_window_objects OBJECT ${TARVENOX_WINDOW_SOURCES})
set_target_properties(tarvenox_window_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
# Headers only: the objects link nothing of the rooms.
target_link_libraries(tarvenox_window_objects PUBLIC tarvenox_presenters PkgConfig::SDL2)

add_library(tarvenox_window STATIC $<TARGET_OBJECTS:tarvenox_window_objects>)
target_link_libraries(tarvenox_window PUBLIC tarvenox_presenters PkgConfig::SDL2)

add_library(tarvenox-window MODULE $<TARGET_OBJECTS:tarvenox_window_objects>)
set_target_properties(tarvenox-window PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(tarvenox-window PRIVATE PkgConfig::SDL2)

# The program offers its rooms to the module and finds it beside itself or,
# installed, in a folder of its own under the library folder. One level
# deeper than lib/tarvenox: the package generator gives a package with a
# shared object in lib/ or lib/*/ maintainer scripts that call ldconfig;
# a module that nothing links needs no ldconfig, and Debian's checker warns
# about the call.
set(TARVENOX_WINDOW_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/tarvenox/modules)
set_target_properties(tarvenox PROPERTIES ENABLE_EXPORTS ON)
add_dependencies(tarvenox tarvenox-window)
file(RELATIVE_PATH TARVENOX_WINDOW_MODULE_INSTALLED ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TARVENOX_WINDOW_MODULE_DIR}/tarvenox-window.so)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/presenters/open_window.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS TARVENOX_WINDOW_MODULE_INSTALLED="${TARVENOX_WINDOW_MODULE_INSTALLED}")
