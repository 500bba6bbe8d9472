# tarvenox-report: the companion command that turns result reports into a
# table and a chart of speed-ups. Its code is a library of its own, so the
# tests can call it.
find_package(nlohmann_json 3 REQUIRED)
file(GLOB TARVENOX_REPORT_COMMAND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/report_command/*.cpp)
list(FILTER TARVENOX_REPORT_COMMAND_SOURCES EXCLUDE REGEX "/report_command/main\\.cpp$")
add_library(tarvenox_report_command STATIC ${TARVENOX_REPORT_COMMAND_SOURCES})
target_link_libraries(tarvenox_report_command PUBLIC tarvenox_core nlohmann_json::nlohmann_json)

# The chart's texts are written in UTF-8 and compiled to Shift-JIS, as the program's.
file(GLOB TARVENOX_REPORT_COMMAND_TEXTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/report_command/*texts.cpp)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(${TARVENOX_REPORT_COMMAND_TEXTS} PROPERTIES COMPILE_OPTIONS "-finput-charset=UTF-8;-fexec-charset=CP932")
endif()

add_executable(tarvenox-report ${CMAKE_SOURCE_DIR}/report_command/main.cpp)
target_link_libraries(tarvenox-report PRIVATE tarvenox_report_command)

# The tests named report_command_* call the command's code and run the
# command; their targets exist only once the test loop has run, so this
# waits for the end of the top directory.
function(tarvenox_link_report_command_tests)
  if(NOT TARVENOX_TESTS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/report_command_*_test.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    target_link_libraries(${name} PRIVATE tarvenox_report_command)
    target_compile_definitions(${name} PRIVATE TARVENOX_REPORT_BINARY="$<TARGET_FILE:tarvenox-report>")
    add_dependencies(${name} tarvenox-report)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvenox_link_report_command_tests)
