// SPDX-License-Identifier: MIT
// The timed loops on the native unit, with no mode test in the pass.
#define TARVENOX_UNIT_NATIVE
#include "measurement/timed_loops_body.inc"
