// SPDX-License-Identifier: MIT
// The software sine beside FSIN: the program's own argument stores the same
// single on both, and how often they agree elsewhere is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/arith/software_unit.h"
#include "support/software_x87_oracle.h"
#include "support/random_bits.h"

namespace tarvenox {
namespace {

namespace sw = software;

constexpr std::uint32_t quarterPiSingle = 0x3F490FDB;  // the single nearest pi/4, just above it

using testing::Random;

WorkingValue loaded(std::uint32_t bits) { return sw::load(Single{bits}); }

TEST(SoftwareSine, ProgramArgumentStoresTheExpectedSingleOnFsin) {
    WorkingValue argument = sw::multiply(loaded(0x3E2AAAAB), Single{0x4048F5C3});
    oracle::ControlWordScope controlWord;
    EXPECT_EQ(oracle::store(oracle::sine(argument).value).bits, 0x3EFFE1DFu);
}

// How far the software sine and FSIN agree once stored: reported, only the
// program's own argument must agree (above).
TEST(SoftwareSine, AgreementWithFsinAfterTheStore) {
    oracle::ControlWordScope controlWord;
    auto agreement = [&](const char* what, auto argumentOf, std::uint64_t count) {
        std::uint64_t same = 0;
        std::uint64_t sameWorking = 0;
        std::uint64_t widest = 0;  // units of the 64th bit between the two working values, same exponent
        for (std::uint64_t i = 0; i < count; ++i) {
            WorkingValue x = argumentOf(i);
            WorkingValue software = sw::sine(x);
            WorkingValue native = oracle::sine(x).value;
            same += sw::store(software).bits == oracle::store(native).bits;
            sameWorking += sameBits(software, native);
            if (software.signExponent == native.signExponent) {
                std::uint64_t apart = software.significand > native.significand ? software.significand - native.significand
                                                                                 : native.significand - software.significand;
                widest = std::max(widest, apart);
            }
        }
        std::printf("%s: %llu of %llu stored alike, %llu working values alike, at most %llu units apart\n", what,
                    static_cast<unsigned long long>(same), static_cast<unsigned long long>(count),
                    static_cast<unsigned long long>(sameWorking), static_cast<unsigned long long>(widest));
    };
    agreement("0.16666667 neighbours x 3.14 (2^17 around the program's)",
              [](std::uint64_t i) { return sw::multiply(loaded(0x3E2AAAAB - 0x10000 + std::uint32_t(i)), Single{0x4048F5C3}); },
              0x20000);
    Random random{3};
    agreement("random singles below pi/4",
              [&](std::uint64_t) { return loaded(std::uint32_t(random.next() % quarterPiSingle)); }, 1000000);
    for (std::uint32_t exponent : {127u, 130u, 140u, 150u, 157u}) {
        char what[64];
        std::snprintf(what, sizeof what, "random singles in [2^%d, 2^%d)", int(exponent) - 127, int(exponent) - 126);
        agreement(what, [&](std::uint64_t) { return loaded((exponent << 23) | std::uint32_t(random.next() & 0x7FFFFF)); },
                  200000);
    }
}

}  // namespace
}  // namespace tarvenox
