# SPDX-License-Identifier: MIT
# Cross build for riscv64 Linux, for scripts/cross.sh: inside a Debian 13
# system with Debian's cross compiler and the multiarch riscv64 libraries, and
# qemu-user to run what was built, so that CTest runs the tests under
# emulation. Tools run during the build are built for the host.
#   cmake -S . -B build-riscv64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/riscv64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(TARVENOX_TRIPLET riscv64-linux-gnu)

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

# The target's own loader and libraries from the system's multiarch folders:
# the cross compiler's copy of the C library in /usr/${TARVENOX_TRIPLET}
# need not be the same version.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv64)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE riscv64)
