# SPDX-License-Identifier: MIT
# The window tests' preload (tests/support/delayed_wake_preload.cpp): it holds
# back X wake-ups sent on a second connection, so that the shutdown race they
# could lose is met every time. Built without sanitizers, as it is loaded
# into programs that may have none.
if(TARVENOX_TESTS AND NOT EMSCRIPTEN AND NOT CMAKE_CROSSCOMPILING)
  add_library(tarvenox_delayed_wake MODULE ${CMAKE_SOURCE_DIR}/tests/support/delayed_wake_preload.cpp)
  set_target_properties(tarvenox_delayed_wake PROPERTIES PREFIX "" OUTPUT_NAME delayed_wake_preload
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_compile_options(tarvenox_delayed_wake PRIVATE -fno-sanitize=all)
  target_link_options(tarvenox_delayed_wake PRIVATE -fno-sanitize=all)
  target_link_libraries(tarvenox_delayed_wake PRIVATE ${CMAKE_DL_LIBS})
  # The test that loads it is made after the modules.
  cmake_language(DEFER CALL add_dependencies window_x_serial_test tarvenox_delayed_wake)
endif()
