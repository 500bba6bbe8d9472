// SPDX-License-Identifier: MIT
// The operations' results and errors in a translation unit fixed to the
// native unit (as the timed loops are compiled): the same table as for the
// run-time choice.
#define TARVENOX_UNIT_NATIVE
#include "arith_operations_test.cpp"
