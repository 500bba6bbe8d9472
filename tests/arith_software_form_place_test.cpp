// SPDX-License-Identifier: MIT
// The failing place in a translation unit fixed to the software unit: still
// in the calling code.
#define TARVENOX_UNIT_SOFTWARE
#include "arith_failure_test.cpp"
