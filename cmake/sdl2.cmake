# SPDX-License-Identifier: MIT
# The window's module (tarvenox-window.so, the window room's own objects:
# CMakeLists.txt), which the program loads only when it opens a window, so
# headless and terminal runs map none of SDL and the libraries it pulls in.
# The module links SDL alone and resolves the program's own rooms against the
# program that loads it.
include(GNUInstallDirs)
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
