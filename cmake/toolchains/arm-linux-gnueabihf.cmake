# SPDX-License-Identifier: MIT
# Cross build for 32-bit ARM Linux with hard float (Debian's armhf, as on
# 32-bit Raspberry Pi OS) on an x86-64 Debian: Debian's cross compiler, the
# multiarch armhf libraries (dpkg --add-architecture armhf; see
# scripts/setup.sh --armhf) and qemu-user to run what was built, so that
# CTest runs the armhf tests under emulation. Tools run during the build are
# built for the host (cmake/glyphs.cmake).
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(TARVENOX_TRIPLET arm-linux-gnueabihf)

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

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/${TARVENOX_TRIPLET})
# The Debian package's architecture and its dependencies' (dpkg-shlibdeps
# reads the armhf libraries' symbol files).
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
