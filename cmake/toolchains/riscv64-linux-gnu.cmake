# SPDX-License-Identifier: MIT
# Cross build for riscv64 Linux, for scripts/cross.sh: inside a Debian 13
# system with Debian's cross compiler and the multiarch riscv64 libraries, and
# qemu-user to run what was built, so that CTest runs the tests under
# emulation. Tools run during the build are built for the host.
#   cmake -S . -B build-riscv64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/riscv64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(TARVENOX_TRIPLET riscv64-linux-gnu)

include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)

# The target's own loader and libraries from the system's multiarch folders:
# the cross compiler's copy of the C library in /usr/${TARVENOX_TRIPLET}
# need not be the same version.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv64)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE riscv64)
