# The window presenter draws through SDL2; nothing outside the presenters sees it.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(tarvenox_presenters PUBLIC PkgConfig::SDL2)
