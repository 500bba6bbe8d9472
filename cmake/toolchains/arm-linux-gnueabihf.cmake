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

include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/${TARVENOX_TRIPLET})
# The Debian package's architecture and its dependencies' (dpkg-shlibdeps
# reads the armhf libraries' symbol files).
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
