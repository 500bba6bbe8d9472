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
set(TARVENOX_MULTIARCH i386-linux-gnu)

include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)

set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
