# SPDX-License-Identifier: MIT
# Every bit pattern of a single through the number text, on all cores; built
# on demand (cmake --build <dir> --target number_sweep), never run by ctest.
add_executable(number_sweep EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/number_sweep.cpp)
target_include_directories(number_sweep PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(number_sweep PRIVATE tarvenox_number Threads::Threads)
