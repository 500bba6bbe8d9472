# SPDX-License-Identifier: MIT
# Cross build for 32-bit x86 Linux (Debian's i386) on an x86-64 Debian:
# Debian's cross compiler and the multiarch i386 libraries
# (dpkg --add-architecture i386; see scripts/setup.sh --i386). An x86-64
# kernel runs what was built natively, so no emulator is named and CTest
# runs the i386 tests as they are.
#   cmake -S . -B build-i386 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TARVENOX_TRIPLET i686-linux-gnu)

set(CMAKE_C_COMPILER ${TARVENOX_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TARVENOX_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(PKG_CONFIG_EXECUTABLE ${TARVENOX_TRIPLET}-pkg-config CACHE FILEPATH "pkg-config for the target")

# Headers are shared (/usr/include); libraries come from the target's
# multiarch folder only, programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVENOX_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
