# SPDX-License-Identifier: MIT
# What every cross build on Debian shares, included by each toolchain file
# after it names TARVENOX_TRIPLET (and TARVENOX_MULTIARCH where the
# libraries' folder is named otherwise, as i386's is): Debian's cross
# compiler and pkg-config for that triplet, and the multiarch libraries.
if(NOT DEFINED TARVENOX_MULTIARCH)
  set(TARVENOX_MULTIARCH ${TARVENOX_TRIPLET})
endif()
set(CMAKE_C_COMPILER ${TARVENOX_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TARVENOX_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TARVENOX_MULTIARCH})
set(PKG_CONFIG_EXECUTABLE ${TARVENOX_TRIPLET}-pkg-config CACHE FILEPATH "pkg-config for the target")

# Headers are shared (/usr/include); libraries come from the target's
# multiarch folder only, programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVENOX_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
