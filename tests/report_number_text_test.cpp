// SPDX-License-Identifier: MIT
// The report's numbers on a library without the floating-point to_chars (the
// page's) are the same text as std::to_chars gives natively: the same
// figures give the same report line on both.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/report/shortest_single.h"
#include "support/random_bits.h"

namespace {

std::string native(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string portable(float value) {
    std::string out;
    tarvenox::appendShortestSingle(out, value);
    return out;
}

float fromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(ReportNumberText, TheFiguresOfARunAsToCharsWritesThem) {
    // Elapsed seconds as the clock gives them (0, one tick at various times
    // of day, whole seconds), percentages and margins the screen shows.
    const float figures[] = {0.0f,     -0.0f,        100.0f,       1e+02f, 0.0078125f, 9.765625e-03f, 0.015625f,
                             22.0f,    21.992188f,   -78.0f,       50.0f,  11.0f,      99.99999f,     1e-05f,
                             1e+07f,   12345678.0f,  123456789.0f, 1e+20f, 3.4028235e+38f, 1.4e-45f, 0.1f,
                             1234.5f,  0.00012345f,  -2.5e-10f,    1e+16f, 100000.0f,  1000000.0f,    0.001f};
    for (float figure : figures) EXPECT_EQ(portable(figure), native(figure)) << native(figure);
}

TEST(ReportNumberText, EverySingleOfASampleAsToCharsWritesIt) {
    tarvenox::testing::Random random{20270102};
    for (int i = 0; i < 200000; ++i) {
        const auto bits = static_cast<std::uint32_t>(random.next());
        const float value = fromBits(bits);
        if (value != value) continue;  // NaN: never a figure
        ASSERT_EQ(portable(value), native(value)) << "bits " << std::hex << bits;
    }
}

}  // namespace
