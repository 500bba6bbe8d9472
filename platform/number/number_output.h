#pragma once
// Every number on the screen is written in one fixed format: a sign column,
// at most seven significant digits, plain or exponent notation, one blank.
#include <string_view>

#include "platform/arith/single.h"

namespace tarvenox {

enum class Ending { semicolon, lineEnd };

// The number text (2 to 13 characters) in one fixed buffer, valid until the
// next call. Depends on nothing but the value.
std::string_view formatNumber(Single value);

// The text and one blank at the cursor through the text writer, then the
// ending.
void printNumber(Single value, Ending ending);

}  // namespace tarvenox
