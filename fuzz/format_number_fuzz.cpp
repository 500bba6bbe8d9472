// SPDX-License-Identifier: MIT
// formatNumber against the plain decimal reference of the tests, on any bit
// pattern.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/number/number_output.h"
#include "../tests/support/number_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::uint32_t bits;
    std::memcpy(&bits, data, 4);
    const std::string got(tarvenox::formatNumber(tarvenox::singleFromBits(bits)));
    if (got != numberReference::text(bits)) std::abort();
    return 0;
}
