// SPDX-License-Identifier: MIT
#include "platform/machine/any_key_wait.h"

#include "platform/machine/services.h"

namespace tarvenox {
namespace {

// Holds one flag that the closing prompt sets and presenters read; the reset registered below
// lowers it again.
bool waitingForAnyKey = false;

[[maybe_unused]] const bool registered = addServiceReset([] { waitingForAnyKey = false; });

}  // namespace

void setAnyKeyWait(bool waiting) { waitingForAnyKey = waiting; }

bool anyKeyWait() { return waitingForAnyKey; }

}  // namespace tarvenox
