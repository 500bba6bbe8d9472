# SPDX-License-Identifier: MIT
# The program as a web page (Emscripten only; `make web`, scripts/web.sh):
# tarvenox.js and tarvenox.wasm beside the page's own files in web-page/ of
# the build, a static folder any web server can serve. The canvas presenter
# is a room of its own (web/); the page itself is web/page.
tarvenox_room(tarvenox_web web LINKS tarvenox_capture tarvenox_keyboard tarvenox_screen tarvenox_machine)
# What the program itself holds: main, the functions the page calls (kept
# only when the program is linked from them directly) and the yield.
set(TARVENOX_WEB_PROGRAM_SOURCES
  ${CMAKE_SOURCE_DIR}/web/main.cpp
  ${CMAKE_SOURCE_DIR}/web/page_bridge.cpp
  ${CMAKE_SOURCE_DIR}/web/browser_yield.cpp
  ${CMAKE_SOURCE_DIR}/web/no_png_file.cpp
  ${CMAKE_SOURCE_DIR}/web/libc_gaps.cpp)
get_target_property(web_sources tarvenox_web SOURCES)
list(REMOVE_ITEM web_sources ${TARVENOX_WEB_PROGRAM_SOURCES})
set_property(TARGET tarvenox_web PROPERTY SOURCES ${web_sources})
# No libpng in the page: the captures and the COPY key's file have no place
# there (the page makes its PNG from the canvas).
get_target_property(capture_sources tarvenox_capture SOURCES)
list(REMOVE_ITEM capture_sources ${CMAKE_SOURCE_DIR}/platform/capture/png_file.cpp)
set_property(TARGET tarvenox_capture PROPERTY SOURCES ${capture_sources})

set(TARVENOX_PAGE ${CMAKE_BINARY_DIR}/web-page)
add_executable(tarvenox ${TARVENOX_WEB_PROGRAM_SOURCES})
target_link_libraries(tarvenox PRIVATE tarvenox_app tarvenox_web)
set_target_properties(tarvenox PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${TARVENOX_PAGE})
# The key waits yield to the browser through Asyncify; the timed loops and
# what they call are left out of its instrumentation, so they run as fast as
# without it (web/asyncify_remove.json). The loops never yield, and no STOP
# reaches them in the page: its keys and buttons arrive only while the
# program waits, and the test before each loop takes what came. Binaryen
# inlines every function with one caller before Asyncify runs, which would
# put the loops inside main, instrumented with it: functions of one caller
# stay calls above a size the loops exceed.
target_link_options(tarvenox PRIVATE
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createTarvenox
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sASYNCIFY_REMOVE=@${CMAKE_SOURCE_DIR}/web/asyncify_remove.json
  -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=2000
  # More inlining at link time, where the loops meet the unit's steps: about
  # 5 % off the page's sine pass for some 45 KB of code.
  -Wl,-mllvm,-inline-threshold=1000
  -sEXIT_RUNTIME=1 -sINITIAL_MEMORY=33554432
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8)
set_property(TARGET tarvenox APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/asyncify_remove.json)
file(GLOB TARVENOX_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
foreach(file ${TARVENOX_PAGE_FILES})
  get_filename_component(name ${file} NAME)
  configure_file(${file} ${TARVENOX_PAGE}/${name} COPYONLY)
endforeach()
# The service worker, with the build's version in its cache name, once the
# program and the page's files are in place (web/cache_version.cmake).
add_custom_target(tarvenox_page_cache ALL
  COMMAND ${CMAKE_COMMAND} -DPAGE=${TARVENOX_PAGE} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/service-worker.js.in
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/web/cache_version.cmake
  DEPENDS tarvenox ${CMAKE_SOURCE_DIR}/web/service-worker.js.in
  COMMENT "The page's service worker and its cache name"
  VERBATIM)
