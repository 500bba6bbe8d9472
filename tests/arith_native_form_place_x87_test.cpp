// SPDX-License-Identifier: MIT
// The failing place in a translation unit fixed to the native unit: still
// in the calling code.
#define TARVENOX_UNIT_NATIVE
#include "arith_failure_test.cpp"
