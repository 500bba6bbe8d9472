// SPDX-License-Identifier: MIT
// The software unit against the real x87's vectors, written on an x86-64 by
// tools/x87_vectors.cpp (tests/reference_vectors.h): every operation's result
// and status bits, and the checksums of singles through load and store (all
// 2^32 with TARVENOX_LONG=1), of the clock's readings and of the number texts. This is what makes a
// machine without an x87 give the x87's results; the folder comes from the
// build (TARVENOX_X87_VECTORS), and without one there is nothing to compare.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/arith/clock.h"
#include "platform/arith/software_unit.h"
#include "platform/arith/unit_choice.h"
#include "platform/number/number_text.h"
#include "reference_vectors.h"

namespace tarvenox {
namespace {

using vectors::Case;
using vectors::Operation;

std::string folder() { return TARVENOX_X87_VECTORS; }

class ReferenceVectors : public ::testing::Test {
protected:
    void SetUp() override {
        if (folder().empty()) GTEST_SKIP() << "no x87 vectors in this build (TARVENOX_X87_VECTORS)";
    }
};

std::map<std::string, std::uint64_t> readChecksums() {
    std::map<std::string, std::uint64_t> sums;
    std::ifstream in(folder() + "/checksums.txt");
    std::string name;
    std::string hex;
    while (in >> name >> hex) sums[name] = std::stoull(hex, nullptr, 16);
    return sums;
}

// The software unit's outcome of one case, in the case's own layout.
Case softwareOutcome(const Case& c) {
    namespace sw = software;
    Case out = c;
    out.resultBits = 0;
    out.resultSignExponent = 0;
    out.resultSignificand = 0;
    const WorkingValue left = vectors::leftOf(c);
    const WorkingValue right = vectors::rightValueOf(c);
    const Single single{c.right};
    WorkingValue result{};
    sw::statusFlags = 0;
    switch (c.operation) {
        case Operation::load: result = sw::load(single); break;
        case Operation::store: out.resultBits = sw::store(left).bits; break;
        case Operation::add: result = sw::add(left, single); break;
        case Operation::subtract: result = sw::subtract(left, single); break;
        case Operation::multiply: result = sw::multiply(left, single); break;
        case Operation::divide: result = sw::divide(left, single); break;
        case Operation::addValues: result = sw::addValues(left, right); break;
        case Operation::subtractValues: result = sw::subtractValues(left, right); break;
        case Operation::multiplyValues: result = sw::multiplyValues(left, right); break;
        case Operation::divideValues: result = sw::divideValues(left, right); break;
        case Operation::squareRoot: result = sw::squareRoot(left); break;
        case Operation::floorValue: result = sw::floorValue(left); break;
        case Operation::roundToInt16: out.resultBits = std::uint16_t(sw::roundToInt16(left)); break;
        case Operation::int16ToValue: result = sw::int16ToValue(std::int16_t(c.right)); break;
        case Operation::compareValues: out.resultBits = unsigned(sw::compareValues(left, right)); break;
        case Operation::sine: result = sw::sine(left); break;
        case Operation::count: break;
    }
    static_assert(unsigned(Comparison::less) == 0 && unsigned(Comparison::equal) == 1 &&
                  unsigned(Comparison::greater) == 2);
    out.resultSignExponent = result.signExponent;
    out.resultSignificand = result.significand;
    out.status = sw::statusFlags & 0x3F;
    return out;
}

std::string describe(const Case& c) {
    char text[200];
    std::snprintf(text, sizeof text, "%s left %04X:%016" PRIX64 " right %08X / %04X:%016" PRIX64
                  " -> %04X:%016" PRIX64 " bits %08X status %02X",
                  vectors::nameOf(c.operation), c.leftSignExponent, c.leftSignificand, c.right, c.rightSignExponent,
                  c.rightSignificand, c.resultSignExponent, c.resultSignificand, c.resultBits, c.status);
    return text;
}

TEST_F(ReferenceVectors, EveryOperationMatchesTheX87) {
    std::ifstream in(folder() + "/operations.bin", std::ios::binary);
    ASSERT_TRUE(in) << folder();
    std::vector<unsigned> checked(static_cast<unsigned>(Operation::count));
    unsigned mismatches = 0;
    Case c{};
    while (in.read(reinterpret_cast<char*>(&c), sizeof c)) {
        c = vectors::inFileOrder(c);
        ASSERT_LT(unsigned(c.operation), unsigned(Operation::count));
        Case mine = softwareOutcome(c);
        bool same = mine.resultBits == c.resultBits && mine.status == c.status &&
                    mine.resultSignExponent == c.resultSignExponent && mine.resultSignificand == c.resultSignificand;
        if (!same && ++mismatches <= 10) ADD_FAILURE() << "x87 " << describe(c) << "\nsoftware " << describe(mine);
        ++checked[unsigned(c.operation)];
    }
    EXPECT_EQ(mismatches, 0u);
    for (unsigned op = 0; op < unsigned(Operation::count); ++op)
        EXPECT_GT(checked[op], 1000u) << vectors::nameOf(Operation(op));
}

// A sum over [0, count) of item(i), on one thread: under qemu-user threads
// make the sweep hundreds of times slower, not faster.
template <class Item>
std::uint64_t sweep(std::uint64_t count, Item item) {
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < count; ++i) sum += item(i);
    return sum;
}

std::uint64_t loadStoreItem(std::uint32_t bits) {
    software::statusFlags = 0;
    WorkingValue loaded = software::load(Single{bits});
    std::uint16_t loadStatus = software::statusFlags & 0x3F;
    software::statusFlags = 0;
    std::uint32_t stored = software::store(loaded).bits;
    return vectors::loadStoreItem(bits, loaded, loadStatus, stored, software::statusFlags & 0x3F);
}

// One single in 64; all 2^32 with TARVENOX_LONG=1 (the vectors must have
// been written with it too).
TEST_F(ReferenceVectors, SinglesThroughLoadAndStoreMatchTheX87) {
    std::map<std::string, std::uint64_t> sums = readChecksums();
    ASSERT_TRUE(sums.count("loadStoreSample"));
    EXPECT_EQ(sweep(vectors::sampledSingles, [](std::uint64_t i) { return loadStoreItem(vectors::sampledSingle(i)); }),
              sums["loadStoreSample"]);
    if (!vectors::longRun()) return;
    ASSERT_TRUE(sums.count("loadStore")) << "the vectors were written without TARVENOX_LONG=1";
    EXPECT_EQ(sweep(1ull << 32, [](std::uint64_t i) { return loadStoreItem(std::uint32_t(i)); }), sums["loadStore"]);
}

TEST_F(ReferenceVectors, EveryClockReadingAndNumberTextMatchesTheX87) {
    std::map<std::string, std::uint64_t> sums = readChecksums();
    ASSERT_TRUE(sums.count("clock") && sums.count("texts"));
    selectArithmeticMode(ArithmeticMode::software);
    EXPECT_EQ(vectors::clockChecksum(), sums["clock"]);
    EXPECT_EQ(vectors::textChecksum(), sums["texts"]);
    resetArithmeticUnit();
}

}  // namespace
}  // namespace tarvenox
