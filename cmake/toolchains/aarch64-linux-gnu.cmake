# SPDX-License-Identifier: MIT
# Cross build for arm64 Linux on an x86-64 Debian: Debian's cross compiler,
# the multiarch arm64 libraries (dpkg --add-architecture arm64; see
# scripts/setup.sh --arm64) and qemu-user to run what was built, so that
# CTest runs the arm64 tests under emulation. Tools run during the build are
# built for the host (cmake/glyphs.cmake).
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TARVENOX_TRIPLET aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${TARVENOX_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TARVENOX_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TARVENOX_TRIPLET})
set(PKG_CONFIG_EXECUTABLE ${TARVENOX_TRIPLET}-pkg-config CACHE FILEPATH "pkg-config for the target")

# Headers are shared (/usr/include); libraries come from the target's
# multiarch folder only, programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVENOX_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/${TARVENOX_TRIPLET})
# The Debian package's architecture and its dependencies' (dpkg-shlibdeps
# reads the arm64 libraries' symbol files).
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
