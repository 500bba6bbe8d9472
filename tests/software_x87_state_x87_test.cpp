// SPDX-License-Identifier: MIT
// The software unit beside the x87's state: whatever control word the x87
// holds (the program's, rounding toward zero or up, single or double
// precision), the unit's results and its own status bits are the same, and
// it raises nothing in the x87's status word nor changes its control word.
// On 32-bit x86 this is what keeps the compiler's own floating point (the
// double estimates of the divide and the square root) off the x87.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/arith/software_unit.h"
#include "support/random_bits.h"

namespace tarvenox {
namespace {

namespace sw = software;

struct Outcome {
    WorkingValue value;
    std::uint16_t flags;
    bool operator==(const Outcome& other) const {
        return value.significand == other.value.significand && value.signExponent == other.value.signExponent &&
               flags == other.flags;
    }
};

template <typename Operation>
Outcome outcomeOf(Operation operation) {
    sw::statusFlags = 0;
    const WorkingValue value = operation();
    return Outcome{value, sw::statusFlags};
}

// The operations whose fast paths use doubles, and the rest, on random
// singles and on values formed from them.
std::vector<Outcome> runOperations() {
    testing::Random random{0xC0DE87ull};
    std::vector<Outcome> outcomes;
    for (int i = 0; i < 40000; ++i) {
        const Single a = singleFromBits(std::uint32_t(random.next()) & 0x7FFFFFFFu);
        const Single b = singleFromBits(std::uint32_t(random.next()));
        const WorkingValue loaded = sw::load(a);
        const WorkingValue formed = sw::multiply(sw::load(b), a);
        outcomes.push_back(outcomeOf([&] { return sw::squareRoot(loaded); }));
        outcomes.push_back(outcomeOf([&] { return sw::squareRoot(formed); }));
        outcomes.push_back(outcomeOf([&] { return sw::divide(loaded, b); }));
        outcomes.push_back(outcomeOf([&] { return sw::divide(formed, a); }));
        outcomes.push_back(outcomeOf([&] { return sw::add(formed, b); }));
        outcomes.push_back(outcomeOf([&] { return sw::sine(sw::multiply(loaded, singleFromFloat(1e-30f))); }));
    }
    return outcomes;
}

std::uint16_t x87Control() {
    std::uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control));
    return control;
}
std::uint16_t x87Status() {
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status));
    return status;
}
void setX87Control(std::uint16_t control) { asm volatile("fnclex\n\tfldcw %0" : : "m"(control)); }

TEST(SoftwareBesideX87State, ResultsAndX87StatusDoNotDependOnTheControlWord) {
    const std::uint16_t saved = x87Control();
    setX87Control(0x037F);
    const std::vector<Outcome> expected = runOperations();
    // The program's word (nearest, 64 bits), toward zero, up, down, then 24 and 53 bits.
    for (std::uint16_t control : {0x1332, 0x0F7F, 0x0B7F, 0x077F, 0x007F, 0x027F}) {
        setX87Control(control);
        const std::vector<Outcome> outcomes = runOperations();
        const std::uint16_t status = x87Status();
        const std::uint16_t after = x87Control();
        setX87Control(saved);
        EXPECT_EQ(status & 0x3F, 0) << std::hex << "x87 flags raised under control word " << control;
        EXPECT_EQ(after | 0x40, control | 0x40) << std::hex << "control word changed";  // bit 6 reads as one
        ASSERT_EQ(outcomes.size(), expected.size());
        for (std::size_t i = 0; i < outcomes.size(); ++i)
            ASSERT_TRUE(outcomes[i] == expected[i]) << "case " << i << " under control word " << std::hex << control;
    }
    setX87Control(saved);
}

}  // namespace
}  // namespace tarvenox
