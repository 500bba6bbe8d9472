// SPDX-License-Identifier: MIT
#pragma once
// The outcome of compareValues, shared by both units.
namespace tarvenox {

enum class Comparison { less, equal, greater };

}  // namespace tarvenox
