// SPDX-License-Identifier: MIT
// The number texts: the fixed format for every kind of value.
#include <gtest/gtest.h>

#include <string>

#include "support/number_reference.h"
#include "platform/number/number_output.h"

namespace tarvenox {
namespace {

struct TextCase {
    Single value;
    const char* text;  // as written by printNumber, with its blank
};

std::string written(Single value) { return std::string(formatNumber(value)) + " "; }

TEST(NumberFormat, WrittenTexts) {
    const TextCase cases[] = {
        {singleFromFloat(0.0f), " 0 "},
        {singleFromFloat(-0.0f), " 0 "},
        {singleFromFloat(2.0f), " 2 "},
        {singleFromFloat(22.0f), " 22 "},
        {singleFromFloat(98.0f), " 98 "},
        {singleFromFloat(100.0f), " 100 "},
        {singleFromFloat(30000.0f), " 30000 "},
        {singleFromFloat(-3.0f), "-3 "},
        {singleFromFloat(-27.0f), "-27 "},
        {singleFromFloat(21.97266f), " 21.97266 "},
        {singleFromFloat(21.97265625f), " 21.97266 "},
        {singleFromFloat(7.03515625f), " 7.035156 "},
        {singleFromFloat(21.015625f), " 21.01563 "},  // exact half at the eighth digit
        {singleFromFloat(0.05f), " .05 "},
        {singleFromFloat(-0.5f), "-.5 "},
        {singleFromFloat(0.1f), " .1 "},
        {singleFromFloat(0.0001f), " .0001 "},  // 0.0000999999974...: seven nines carry
        {singleFromFloat(0.02734375f), " 2.734375E-02 "},
        {singleFromFloat(0.0000001f), " .0000001 "},
        {singleFromFloat(0.00000015f), " 1.5E-07 "},
        {singleFromFloat(1234567.0f), " 1234567 "},
        {singleFromFloat(9999999.0f), " 9999999 "},
        {singleFromFloat(10000000.0f), " 1E+07 "},
        {singleFromFloat(12345678.0f), " 1.234568E+07 "},
        {singleFromFloat(16777215.0f), " 1.677722E+07 "},  // exact half at the eighth digit
        {singleFromFloat(-1234.5678f), "-1234.568 "},
        {singleFromBits(0x7F7FFFFF), " 3.402823E+38 "},  // largest single
        {singleFromBits(0x00000001), " 1.401298E-45 "},  // smallest positive single
        {singleFromBits(0x7F800000), " 1.#INF "},
        {singleFromBits(0xFF800000), "-1.#INF "},
        // NaNs: the unit's default NaN, other quiet ones, signalling ones.
        {singleFromBits(0xFFC00000), "-1.#IND "},
        {singleFromBits(0x7FC00000), " 1.#QNAN "},
        {singleFromBits(0xFFC00001), "-1.#QNAN "},
        {singleFromBits(0x7FFFFFFF), " 1.#QNAN "},
        {singleFromBits(0x7F800001), " 1.#SNAN "},
        {singleFromBits(0xFFBFFFFF), "-1.#SNAN "},
        // Where the two notations meet, and the two-digit exponent.
        {singleFromFloat(0.5f), " .5 "},
        {singleFromFloat(1234567.5f), " 1234568 "},
        {singleFromFloat(9999999.5f), " 1E+07 "},
        {singleFromFloat(0.00000001f), " 1E-08 "},
        {singleFromFloat(0.1234567f), " .1234567 "},
        {singleFromFloat(0.01234567f), " 1.234567E-02 "},
        {singleFromFloat(1e10f), " 1E+10 "},
        {singleFromFloat(-3e-9f), "-3E-09 "},
        {singleFromBits(0x00800000), " 1.175494E-38 "},  // smallest normal single
        {singleFromFloat(4294967296.0f), " 4.294967E+09 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written(c.value), c.text) << "bits " << std::hex << c.value.bits;
        // The reference agrees on every case, so its verdicts elsewhere count.
        EXPECT_EQ(numberReference::text(c.value.bits) + " ", c.text) << "reference, bits " << std::hex << c.value.bits;
    }
}

TEST(NumberFormat, TextStaysInOneBufferAndIsReplacedByTheNextCall) {
    const std::string_view first = formatNumber(singleFromFloat(30000.0f));
    const char* buffer = first.data();
    const std::string_view second = formatNumber(singleFromBits(0x80800000));
    EXPECT_EQ(second.data(), buffer);
    EXPECT_EQ(second, "-1.175494E-38");
    EXPECT_EQ(second.size(), 13u);  // the longest text
}

}  // namespace
}  // namespace tarvenox
