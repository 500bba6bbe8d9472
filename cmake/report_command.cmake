# SPDX-License-Identifier: MIT
# tarvenox-report: the companion command that turns result reports into a
# table and a chart of speed-ups. Its code is a library of its own, so the
# tests can call it.
find_package(nlohmann_json 3 REQUIRED)
tarvenox_room(tarvenox_report_command report_command
  LINKS tarvenox_capture tarvenox_screen tarvenox_text nlohmann_json::nlohmann_json PROGRAM main.cpp)
# --version prints the project's version, as the program's does.
target_compile_definitions(tarvenox_report_command PRIVATE TARVENOX_VERSION="${PROJECT_VERSION}")

add_executable(tarvenox-report ${CMAKE_SOURCE_DIR}/report_command/main.cpp)
target_link_libraries(tarvenox-report PRIVATE tarvenox_report_command)
