// SPDX-License-Identifier: MIT
#pragma once
// A single as the report writes it: the fewest digits that read back as the
// same single, in plain or exponent notation, whichever is shorter (plain
// when both are as long), exponent as "e+NN" / "e-NN". The same text as
// std::to_chars gives, built from printf and strtof for a library that has
// no floating-point to_chars (the page's).
#include <string>

namespace tarvenox {

// Appends the text of value to out. Never fails.
void appendShortestSingle(std::string& out, float value);

}  // namespace tarvenox
