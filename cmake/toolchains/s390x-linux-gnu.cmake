# SPDX-License-Identifier: MIT
# Cross build for s390x Linux (big-endian), for scripts/cross.sh: inside a Debian 13
# system with Debian's cross compiler and the multiarch s390x libraries, and
# qemu-user to run what was built, so that CTest runs the tests under
# emulation. Tools run during the build are built for the host.
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/s390x-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TARVENOX_TRIPLET s390x-linux-gnu)

include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)

# The target's own loader and libraries from the system's multiarch folders:
# the cross compiler's copy of the C library in /usr/${TARVENOX_TRIPLET}
# need not be the same version.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE s390x)
