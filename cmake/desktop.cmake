# SPDX-License-Identifier: MIT
# Desktop integration: the launcher entry, the AppStream metainfo and the
# icon, drawn at build time by the program's own screen code in the hicolor
# sizes.
add_executable(make_icons ${CMAKE_SOURCE_DIR}/tools/make_icons.cpp)
target_link_libraries(make_icons PRIVATE tarvenox_capture)
set(TARVENOX_ICONS ${CMAKE_BINARY_DIR}/icons/hicolor)
set(TARVENOX_ICON_FILES)
foreach(size 16 24 32 64 128 256)
  list(APPEND TARVENOX_ICON_FILES ${TARVENOX_ICONS}/${size}x${size}/apps/tarvenox.png)
endforeach()
add_custom_command(
  OUTPUT ${TARVENOX_ICON_FILES}
  # The emulator, where the build names one (arm64); none on i386, whose
  # programs the x86-64 kernel runs as they are.
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:make_icons> ${TARVENOX_ICONS}
  DEPENDS make_icons
  COMMENT "Drawing the icon"
  VERBATIM)
add_custom_target(tarvenox_icons ALL DEPENDS ${TARVENOX_ICON_FILES})
# The launcher entry and the metainfo are named for the component id.
set(TARVENOX_DESKTOP_ID io.github.tarvenox.Tarvenox)
