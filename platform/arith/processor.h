// SPDX-License-Identifier: MIT
#pragma once
// The processor the program is built for. CMakeLists.txt decides it once and
// passes it as TARVENOX_HAS_X87; this header checks that the compiler agrees
// and is the only place the code asks. With an x87 the program has the native
// unit and the software unit; without one the software unit is the only unit
// (class 0), whatever NO87 says.
#ifndef TARVENOX_HAS_X87
#error "TARVENOX_HAS_X87 comes from the build (CMakeLists.txt)"
#endif

#if defined(__x86_64__) || defined(__i386__)
#if !TARVENOX_HAS_X87
#error "an x86 target built without its x87"
#endif
#if defined(__i386__) && !(defined(__SSE2__) && defined(__SSE2_MATH__))
#error "32-bit x86 is built with -msse2 -mfpmath=sse (CMakeLists.txt): the x87 is the program's alone"
#endif
#elif TARVENOX_HAS_X87
#error "TARVENOX_HAS_X87 set for a target without an x87"
#endif

namespace tarvenox {

inline constexpr bool hasX87 = TARVENOX_HAS_X87 != 0;

}  // namespace tarvenox
