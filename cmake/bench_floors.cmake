# SPDX-License-Identifier: MIT
# Floors the whole-process benchmarks measure against, built with the same
# compiler and flags.
if(TARVENOX_BENCH)
  add_executable(png_floor ${CMAKE_SOURCE_DIR}/bench/floors/png_floor.cpp)
  target_link_libraries(png_floor PRIVATE PNG::PNG)
  set_target_properties(png_floor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
