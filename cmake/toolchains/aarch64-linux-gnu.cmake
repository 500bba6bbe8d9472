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

include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/${TARVENOX_TRIPLET})
# The Debian package's architecture and its dependencies' (dpkg-shlibdeps
# reads the arm64 libraries' symbol files).
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
