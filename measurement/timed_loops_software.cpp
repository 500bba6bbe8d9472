// SPDX-License-Identifier: MIT
// The timed loops on the software unit, called directly with the working
// value in integer registers.
#define TARVENOX_UNIT_SOFTWARE
#include "measurement/timed_loops_body.inc"
