# SPDX-License-Identifier: MIT
# tarvenox-report: the companion command that turns result reports into a
# table and a chart of speed-ups. Its code is a library of its own, so the
# tests can call it.
find_package(nlohmann_json 3 REQUIRED)
tarvenox_room(tarvenox_report_command report_command
  LINKS tarvenox_capture tarvenox_screen tarvenox_text nlohmann_json::nlohmann_json)
# --version prints the project's version, as the program's does.
target_compile_definitions(tarvenox_report_command PRIVATE TARVENOX_VERSION="${PROJECT_VERSION}")

add_executable(tarvenox-report ${CMAKE_SOURCE_DIR}/report_command/main.cpp)
target_link_libraries(tarvenox-report PRIVATE tarvenox_report_command)

# The tests named report_command_* run the command too; their targets exist
# only once the test loop has run, so this waits for the end of the top
# directory.
function(tarvenox_link_report_command_tests)
  if(NOT TARVENOX_TESTS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/report_command_*_test.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    target_compile_definitions(${name} PRIVATE TARVENOX_REPORT_BINARY="$<TARGET_FILE:tarvenox-report>")
    add_dependencies(${name} tarvenox-report)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvenox_link_report_command_tests)
