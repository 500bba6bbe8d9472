// SPDX-License-Identifier: MIT
// The software unit against the x87 itself, bit for bit: every result and
// every status bit the instruction raises (masked), for random and chosen
// operands. TARVENOX_LONG=1 runs about 10^9 cases over all cores.
#include <gtest/gtest.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/arith/software_unit.h"
#include "support/software_x87_oracle.h"
#include "support/random_bits.h"

namespace tarvenox {
namespace {

namespace sw = software;

using testing::Random;

// Feeds the same operands to the software unit and to the x87 oracle and compares result bits and
// status flags. Each row of a table of operations has a runner that draws operands, clears the
// software flags, runs both units and returns a text on a mismatch or nothing on agreement. One
// parameterised test repeats a row's runner for millions of cases, over several threads in a long
// run. The remaining tests need no runner and walk chosen sets: special values in pairs, 16-bit
// integers, singles by stride and significands for the root.
WorkingValue value(std::uint16_t signExponent, std::uint64_t significand) {
    return makeWorkingValue(signExponent, significand);
}

// Singles that test the edges: zeros, denormals, the largest single, powers
// of two, the int16 limits and halves, values near 2^31.
const std::uint32_t chosenSingles[] = {
    0x00000000, 0x80000000, 0x00000001, 0x80000001, 0x007FFFFF, 0x807FFFFF, 0x00800000, 0x00400000,
    0x7F7FFFFF, 0xFF7FFFFF, 0x7F000000, 0x3F800000, 0xBF800000, 0x3F000000, 0x40000000, 0x3F7FFFFF,
    0x3F800001, 0x46FFFE00, 0x46FFFF00, 0xC7000000, 0xC7000080, 0xC7000100, 0x47000000, 0x46FFFFFF,
    0x4EFFFFFF, 0x4F000000, 0xCF000000, 0x4B7FFFFF, 0x4B000000, 0x5F000000, 0x3E2AAAAB, 0x4048F5C3,
    0x41766666, 0x41B00000, 0x42C80000, 0x3E6147AE, 0x355C1DF8, 0x40200000, 0x40600000, 0xC0200000,
    0x3F400000, 0x3EFFFFFF, 0x7F800000, 0xFF800000, 0x7FC00000, 0xFFC00000, 0x7FA00000, 0x7F800001,
};

// Half of the draws are plain random bits; the other half goes to four groups that uniform bits
// would seldom reach. With finiteOnly, an infinity or NaN is replaced and not drawn again, so the
// function has no loop.
std::uint32_t randomSingle(Random& random, bool finiteOnly = true) {
    switch (random.below(8)) {
        case 0: {
            std::uint32_t bits = chosenSingles[random.below(std::size(chosenSingles))];
            if (finiteOnly && ((bits >> 23) & 0xFF) == 0xFF) bits = 0x3F800000;
            return bits;
        }
        case 1:  // powers of two and few-bit values, so that ties and exact halves occur
            // Exponent field 1 to 254, so the value is normal, with either no fraction bit or
            // exactly one.
            return (std::uint32_t(random.next()) & 0x80000000u) | (std::uint32_t(1 + random.below(254)) << 23) |
                   (random.below(2) ? 0 : (1u << random.below(23)));
        case 2:  // denormals
            return (std::uint32_t(random.next()) & 0x807FFFFFu);
        case 3:  // the program's magnitudes
            // Exponent fields 110 to 149 give magnitudes from 2^-17 to just under 2^23.
            return (std::uint32_t(random.next()) & 0x807FFFFFu) | (std::uint32_t(110 + random.below(40)) << 23);
        default: {
            std::uint32_t bits = std::uint32_t(random.next());
            // Clears the top exponent bit, which turns field 0xFF into 0x7F: an infinity or NaN
            // becomes a value from 1 to just under 2 with the same sign and fraction.
            if (finiteOnly && ((bits >> 23) & 0xFF) == 0xFF) bits &= 0xBFFFFFFFu;
            return bits;
        }
    }
}

// Working values the program can form: loaded singles and results of
// operations on them; and, for the general forms, any valid value.
WorkingValue randomWorking(Random& random, bool anyValue) {
    // Picks 0 to 7 are the values the program can form; 8 to 11 add the rest of the format and
    // come up only when anyValue is set.
    unsigned pick = random.below(anyValue ? 12 : 8);
    std::uint32_t a = randomSingle(random);
    std::uint32_t b = randomSingle(random);
    // Operands are formed with the x87 and not with the software unit, so an error in the unit
    // under test cannot alter the operands meant to reveal it.
    WorkingValue loaded = oracle::load(a).value;
    switch (pick) {
        case 0: return loaded;
        case 1: return oracle::multiply(loaded, b).value;
        case 2: return oracle::divide(loaded, b).value;
        case 3: return oracle::add(oracle::multiply(loaded, b).value, randomSingle(random)).value;
        case 4: return oracle::subtract(oracle::divide(loaded, b).value, randomSingle(random)).value;
        case 5: {  // a value that rounds at the 64th bit and the single's 24th: a tie or one ulp off
            // Keeps 24 significant bits, as many as a single holds, and clears the 40 below them.
            std::uint64_t s = (random.next() | (1ull << 63)) & ~((1ull << 40) - 1);
            // Bit 39 is half a unit in the single's last place, so adding -1, 0 or 1 gives a value
            // just below a tie, on it or just above. The -1 is an unsigned wrap that the sum
            // undoes. The low 40 bits are clear, so the OR works as an addition.
            s |= (1ull << 39) + (random.below(3) - 1ull) * random.below(2);
            return value(std::uint16_t((random.next() & 0x8000) | (16383 - 130 + random.below(260))), s);
        }
        case 6: {  // near the int16 limits and halves
            static const std::uint64_t halves[] = {0xFFFF000000000000ull, 0xFFFE000000000000ull, 0xFFFF800000000000ull,
                                                    0x8000800000000000ull, 0x8000000000000000ull, 0xFFFE800000000000ull};
            // With exponent 14, 0xFFFF000000000000 is 32767.5, the tie between 32767 and the first
            // value too large for int16. The added -1, 0 or 1 moves it one unit in the 64th bit.
            std::uint64_t s = halves[random.below(std::size(halves))] + (random.below(3) - 1ull);
            // Taking 1 from 0x8000000000000000 clears the top bit, which a normal value must have
            // set; the value goes back to the exact power of two.
            if ((s >> 63) == 0) s = 0x8000000000000000ull;
            return value(std::uint16_t((random.next() & 0x8000) | (16383 + 14 + random.below(2))), s);
        }
        case 7: {  // whole numbers and halves of any size up to 2^64
            int e = random.below(70);
            std::uint64_t s = random.next() | (1ull << 63);
            // Bit 62 - e weighs one half, so the mask drops everything finer. For e = 0 only bits
            // 63 and 62 stay, which gives 1 or 1.5. From e = 63 on every bit is already a whole
            // number and the shift count would be negative.
            if (e < 63) s &= ~0ull << (62 - e);
            return value(std::uint16_t((random.next() & 0x8000) | (16383 + e)), s);
        }
        case 8: {  // anywhere in the format (a zero exponent makes a denormal, not a pseudo-denormal)
            auto signExponent = std::uint16_t(random.next() % 0xFFFF);
            std::uint64_t significand = random.next() | (1ull << 63);
            if ((signExponent & 0x7FFF) == 0) significand >>= 1;
            return value(signExponent, significand);
        }
        case 9:  // the overflow and underflow edges of the format
            // The exponent lies within 70 steps of either end of the normal range. Half of the
            // time the significand is all ones, where a rounding up carries into the exponent.
            return value(std::uint16_t((random.next() & 0x8000) |
                                       (random.below(2) ? 0x7FFE - random.below(70) : 1 + random.below(70))),
                         random.next() | (1ull << 63) | (random.below(2) ? ~0ull : 0));
        case 10:  // denormals of the working format
            // The shift is at least 1, so the top bit is clear, as a denormal requires; larger
            // shifts vary the number of leading zeros.
            return value(std::uint16_t(random.next() & 0x8000), random.next() >> (1 + random.below(63)));
        default: {  // full significands
            return value(std::uint16_t((random.next() & 0x8000) | (16383 - 200 + random.below(400))),
                         random.next() | (1ull << 63));
        }
    }
}

std::string hex(WorkingValue v) {
    char text[40];
    std::snprintf(text, sizeof text, "%04X:%016" PRIX64, v.signExponent, v.significand);
    return text;
}
std::string hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

// Runs one case; returns an empty string when both units agree.
using CaseRunner = std::function<std::string(Random&)>;

// An empty string means agreement, and the callers pass it on as the runner's answer. The status
// must match as well as the value: a correct result with a wrong flag is a mismatch.
std::string compareOutcome(const std::string& operands, WorkingValue softwareValue, std::uint16_t softwareStatus,
                           oracle::Outcome native) {
    if (sameBits(softwareValue, native.value) && softwareStatus == native.status) return {};
    char text[64];
    std::snprintf(text, sizeof text, " status %02X native %02X", softwareStatus, native.status);
    return operands + ": software " + hex(softwareValue) + " native " + hex(native.value) + text;
}

template <typename SoftwareOp, typename NativeOp>
CaseRunner singleForm(SoftwareOp softwareOp, NativeOp nativeOp) {
    // Captures by copy, because the runner is kept in the table long after this function's
    // parameters are gone.
    return [=](Random& random) {
        WorkingValue left = randomWorking(random, false);
        std::uint32_t right = randomSingle(random);
        // Cleared just before the operation, so the flags read afterwards are the ones this case
        // raised.
        sw::statusFlags = 0;
        // A statement of its own: the order in which arguments are evaluated is unspecified, so
        // calling the operation inside compareOutcome's argument list could read the flags too
        // early.
        WorkingValue result = softwareOp(left, Single{right});
        return compareOutcome(hex(left) + " , " + hex(right), result, sw::statusFlags, nativeOp(left, right));
    };
}

template <typename SoftwareOp, typename NativeOp>
CaseRunner valuesForm(SoftwareOp softwareOp, NativeOp nativeOp) {
    return [=](Random& random) {
        WorkingValue left = randomWorking(random, true);
        WorkingValue right = randomWorking(random, true);
        if (random.below(4) == 0) {  // a close neighbour: cancellation
            right = left;
            // Moves the significand by -2 to 2 units, so a subtraction cancels nearly all bits or
            // gives zero. The next two lines mend the top bit if the step carried across it.
            right.significand += random.below(5) - 2ull;
            if (biasedExponentOf(right) != 0) right.significand |= 1ull << 63;  // no unnormals,
            else right.significand &= ~0ull >> 1;                                 // no pseudo-denormals
            // Flips the sign half of the time, so that the addition cancels too and not only the
            // subtraction.
            if (random.below(2)) right.signExponent ^= 0x8000;
        }
        sw::statusFlags = 0;
        WorkingValue result = softwareOp(left, right);
        return compareOutcome(hex(left) + " , " + hex(right), result, sw::statusFlags, nativeOp(left, right));
    };
}

template <typename SoftwareOp, typename NativeOp>
CaseRunner unaryForm(SoftwareOp softwareOp, NativeOp nativeOp) {
    return [=](Random& random) {
        WorkingValue operand = randomWorking(random, true);
        sw::statusFlags = 0;
        WorkingValue result = softwareOp(operand);
        return compareOutcome(hex(operand), result, sw::statusFlags, nativeOp(operand));
    };
}

// The native unit's answer read from FUCOM's condition codes as it reads
// them: C3 equal (so unordered, C3 C2 C0, is equal too), else C0 less.
Comparison nativeAnswer(std::uint16_t status) {
    // Has to come before the C0 test: an unordered compare sets C3, C2 and C0 together (0x4500)
    // and would otherwise be read as less.
    if (status & 0x4000) return Comparison::equal;
    if (status & 0x0100) return Comparison::less;
    return Comparison::greater;
}

std::string compareMismatch(WorkingValue left, WorkingValue right, Comparison result, std::uint16_t softwareStatus,
                            std::uint16_t nativeStatus) {
    // The native word holds the condition codes as well as the exception flags. The codes give the
    // answer; the mask leaves the flags that the software status can be compared with.
    if (result == nativeAnswer(nativeStatus) && softwareStatus == (nativeStatus & oracle::statusMask)) return {};
    char text[64];
    std::snprintf(text, sizeof text, ": software %d/%02X native status %04X", int(result), softwareStatus,
                  nativeStatus);
    return hex(left) + " , " + hex(right) + text;
}

struct Operation {
    const char* name;
    CaseRunner run;
};

// A second single near the first: an exponent within 45 of it, mostly of
// the same sign, the edges of an exact sum (a gap of 29 and of 39), of
// cancellation and of the single range among them; or any single.
std::uint32_t nearSingle(Random& random, std::uint32_t first) {
    if (random.below(4) == 0) return randomSingle(random);
    // Shifts the exponent field by -45 to 45. For 1.0, field 127, the result lies between 82 and
    // 172.
    const int field = int((first >> 23) & 0xFF) + int(random.below(91)) - 45;
    // Fields 0 and 255 are not normal numbers. Near the ends of the range, or when the first value
    // is a zero or denormal, many draws fall outside and become any finite single.
    if (field < 1 || field > 254) return randomSingle(random);
    // Half of the fractions are random and half are 0 to 3, whose few set bits make exact sums and
    // lost low bits more likely.
    std::uint32_t fraction = random.below(2) ? std::uint32_t(random.next()) & 0x7FFFFF : random.below(4);
    const std::uint32_t sign = (first & 0x80000000u) ^ (random.below(4) == 0 ? 0x80000000u : 0u);
    return sign | (std::uint32_t(field) << 23) | fraction;
}

// Whole numbers, halves and their neighbours in the int16 range and beyond.
std::uint32_t roundingSingle(Random& random) {
    if (random.below(4) == 0) return randomSingle(random, false);
    // Whole numbers from -35000 to 34999, half of them with 0.5 added, so both int16 limits are
    // passed.
    float value = float(int(random.below(70000)) - 35000) + (random.below(2) ? 0.0f : 0.5f);
    std::uint32_t bits = singleFromFloat(value).bits;
    // One step in the bit pattern is the neighbouring single: around 32767.5 this gives the tie
    // and the values just beside it. From 0.0 the step down wraps to 0xFFFFFFFF, a NaN, which the
    // conversion must handle as well.
    return bits + std::uint32_t(random.below(3)) - 1u;
}

const std::vector<Operation>& operations() {
    // Built on the first call and constant afterwards, so worker threads can share it. A row's
    // position is its test parameter and part of its random seed: a row inserted in the middle
    // gives the rows after it other operands.
    static const std::vector<Operation> table = {
        {"add", singleForm(sw::add, oracle::add)},
        {"subtract", singleForm(sw::subtract, oracle::subtract)},
        {"multiply", singleForm(sw::multiply, oracle::multiply)},
        {"divide", singleForm(sw::divide, oracle::divide)},
        {"addValues", valuesForm(sw::addValues, oracle::addValues)},
        {"subtractValues", valuesForm(sw::subtractValues, oracle::subtractValues)},
        {"multiplyValues", valuesForm(sw::multiplyValues, oracle::multiplyValues)},
        {"divideValues", valuesForm(sw::divideValues, oracle::divideValues)},
        {"squareRoot", unaryForm(sw::squareRoot, oracle::squareRoot)},
        {"floorValue", unaryForm(sw::floorValue, oracle::floorValue)},
        {"load",
         [](Random& random) {
             std::uint32_t bits = randomSingle(random, false);
             sw::statusFlags = 0;
             WorkingValue result = sw::load(Single{bits});
             return compareOutcome(hex(bits), result, sw::statusFlags, oracle::load(bits));
         }},
        {"store",
         [](Random& random) {
             WorkingValue operand = randomWorking(random, true);
             sw::statusFlags = 0;
             Single result = sw::store(operand);
             oracle::StoreOutcome native = oracle::store(operand);
             if (result.bits == native.bits && sw::statusFlags == native.status) return std::string();
             char text[96];
             std::snprintf(text, sizeof text, ": software %08X/%02X native %08X/%02X", result.bits, sw::statusFlags,
                           native.bits, native.status);
             return hex(operand) + text;
         }},
        {"roundToInt16",
         [](Random& random) {
             WorkingValue operand = randomWorking(random, true);
             sw::statusFlags = 0;
             std::int16_t result = sw::roundToInt16(operand);
             oracle::IntegerOutcome native = oracle::roundToInt16(operand);
             if (result == native.integer && sw::statusFlags == native.status) return std::string();
             char text[96];
             std::snprintf(text, sizeof text, ": software %d/%02X native %d/%02X", result, sw::statusFlags,
                           native.integer, native.status);
             return hex(operand) + text;
         }},
        {"compareValues",
         [](Random& random) {
             WorkingValue left = randomWorking(random, true);
             WorkingValue right = random.below(4) == 0 ? left : randomWorking(random, true);
             // Applied after the choice above, so a value also meets its own negation, and +0
             // meets -0.
             if (random.below(8) == 0) right = makeWorkingValue(right.signExponent ^ 0x8000, right.significand);
             sw::statusFlags = 0;
             Comparison result = sw::compareValues(left, right);
             return compareMismatch(left, right, result, sw::statusFlags, oracle::compareStatus(left, right));
         }},
        {"addStored",
         [](Random& random) {
             std::uint32_t left = randomSingle(random);
             std::uint32_t right = nearSingle(random, left);
             sw::statusFlags = 0;
             Single result = sw::addStored(Single{left}, Single{right});
             oracle::Outcome loaded = oracle::load(left);
             oracle::Outcome sum = oracle::add(loaded.value, right);
             oracle::StoreOutcome native = oracle::store(sum.value);
             // The single software call stands for three x87 instructions, load, add and store, so
             // its flags must equal the union of theirs.
             std::uint16_t nativeStatus = loaded.status | sum.status | native.status;
             if (result.bits == native.bits && sw::statusFlags == nativeStatus) return std::string();
             char text[96];
             std::snprintf(text, sizeof text, ": software %08X/%02X native %08X/%02X", result.bits, sw::statusFlags,
                           native.bits, nativeStatus);
             return hex(left) + " , " + hex(right) + text;
         }},
        {"compareSingles",
         [](Random& random) {
             std::uint32_t left = randomSingle(random, false);
             // A quarter of the pairs are equal or one step apart in the bit pattern, where a
             // comparison is most easily wrong.
             std::uint32_t right = random.below(4) == 0 ? left + std::uint32_t(random.below(3)) - 1u
                                                        : nearSingle(random, left);
             if (random.below(8) == 0) right ^= 0x80000000u;
             sw::statusFlags = 0;
             Comparison result = sw::compareSingles(Single{left}, Single{right});
             oracle::Outcome leftLoaded = oracle::load(left), rightLoaded = oracle::load(right);
             // Loading can raise flags by itself, for a denormal or a signaling NaN, and the
             // software call has to report those together with the comparison's own.
             std::uint16_t nativeStatus = oracle::compareStatus(leftLoaded.value, rightLoaded.value) |
                                          leftLoaded.status | rightLoaded.status;
             return compareMismatch(leftLoaded.value, rightLoaded.value, result, sw::statusFlags, nativeStatus);
         }},
        {"roundSingleToInt16",
         [](Random& random) {
             std::uint32_t operand = roundingSingle(random);
             sw::statusFlags = 0;
             std::int16_t result = sw::roundSingleToInt16(Single{operand});
             oracle::Outcome loaded = oracle::load(operand);
             oracle::IntegerOutcome native = oracle::roundToInt16(loaded.value);
             std::uint16_t nativeStatus = loaded.status | native.status;
             if (result == native.integer && sw::statusFlags == nativeStatus) return std::string();
             char text[96];
             std::snprintf(text, sizeof text, ": software %d/%02X native %d/%02X", result, sw::statusFlags,
                           native.integer, nativeStatus);
             return hex(operand) + text;
         }},
    };
    return table;
}

bool longRun() {
    const char* flag = std::getenv("TARVENOX_LONG");
    // Only the first character counts: unset, empty or anything that begins with 0 means the short
    // run.
    return flag != nullptr && *flag != '\0' && *flag != '0';
}

class SoftwareDifferential : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SoftwareDifferential, AgreesWithTheX87BitForBit) {
    const Operation& operation = operations()[GetParam()];
    // The total for one operation, not for each thread. The 17 rows at 75 million make about 1.3 x
    // 10^9 cases.
    const std::uint64_t cases = longRun() ? 75'000'000 : 2'000'000;
    // hardware_concurrency may return 0 when the number is unknown; without the max no thread
    // would start and the test would pass having checked nothing.
    unsigned threads = longRun() ? std::max(1u, std::thread::hardware_concurrency()) : 1;
    std::atomic<std::uint64_t> failures{0};
    std::mutex reportLock;
    std::vector<std::string> reports;
    auto work = [&](unsigned index) {
        // The x87 control word is part of each thread's own state, so each worker needs a scope of
        // its own.
        oracle::ControlWordScope controlWord;
        // Gives each worker its own seed: operation 2, thread 3 adds 2003. Seeds of neighbouring
        // operations stay apart while there are at most 1000 threads.
        Random random{0x5EED0000ull + GetParam() * 1000 + index};
        // The workers interleave: with 4 threads, worker 1 takes 1, 5, 9 and so on. The index only
        // counts cases; the operands come from the generator.
        for (std::uint64_t i = index; i < cases; i += threads) {
            std::string mismatch = operation.run(random);
            // fetch_add returns the count before the addition, so the first ten mismatches are
            // kept as text while later ones are still counted.
            if (!mismatch.empty() && failures.fetch_add(1) < 10) {
                std::lock_guard lock(reportLock);
                reports.push_back(mismatch);
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work, t);
    for (auto& thread : pool) thread.join();
    // Read without the lock, which is sound because the joins above have ended all the writers.
    for (const auto& report : reports) ADD_FAILURE() << operation.name << " " << report;
    EXPECT_EQ(failures.load(), 0u) << operation.name << " over " << cases << " cases";
}

// The row name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Operations, SoftwareDifferential, ::testing::Range<std::size_t>(0, operations().size()),
                         [](const auto& info) { return std::string(operations()[info.param].name); });

// The special values against each other and against ordinary ones: the
// random operands meet an infinity or a NaN only now and then.
TEST(SoftwareSpecials, CompareAndStoreAgreeWithTheX87) {
    oracle::ControlWordScope controlWord;
    const WorkingValue values[] = {
        value(0x7FFF, 0x8000000000000000ull), value(0xFFFF, 0x8000000000000000ull),  // infinities
        value(0x7FFF, 0xC000000000000000ull), value(0xFFFF, 0xC000000000000001ull),  // quiet NaNs
        value(0x7FFF, 0xA000000000000000ull), value(0xFFFF, 0x8000000000000001ull),  // signaling NaNs
        value(0x0000, 0x0000000000000000ull), value(0x8000, 0x0000000000000000ull),  // zeros
        value(0x3FFF, 0x8000000000000000ull), value(0xC07E, 0xFFFFFF0000000000ull),  // 1, -largest single
        value(0x0000, 0x0000000000000001ull),                                        // a denormal
    };
    for (WorkingValue left : values) {
        sw::statusFlags = 0;
        Single stored = sw::store(left);
        oracle::StoreOutcome native = oracle::store(left);
        EXPECT_TRUE(stored.bits == native.bits && sw::statusFlags == native.status)
            << hex(left) << ": software " << hex(stored.bits) << "/" << sw::statusFlags << " native "
            << hex(native.bits) << "/" << native.status;
        // Pairs each of the 11 values with all 11, so both orders and each value against itself
        // are covered, 121 comparisons in all.
        for (WorkingValue right : values) {
            sw::statusFlags = 0;
            Comparison result = sw::compareValues(left, right);
            std::string mismatch =
                compareMismatch(left, right, result, sw::statusFlags, oracle::compareStatus(left, right));
            EXPECT_TRUE(mismatch.empty()) << mismatch;
        }
    }
}

// Every 16-bit integer, and every single through load and store.
TEST(SoftwareExhaustive, EveryInt16Converts) {
    oracle::ControlWordScope controlWord;
    // The counter is an int: a 16-bit one could not get past 32767 to end the loop.
    for (int i = -32768; i <= 32767; ++i) {
        sw::statusFlags = 0;
        WorkingValue result = sw::int16ToValue(std::int16_t(i));
        oracle::Outcome native = oracle::int16ToValue(std::int16_t(i));
        ASSERT_TRUE(sameBits(result, native.value) && sw::statusFlags == native.status) << i;
    }
}

TEST(SoftwareExhaustive, SinglesLoadAndStoreBack) {
    // The long run covers all 2^32 patterns; the short one a stride through them.
    const std::uint64_t stride = longRun() ? 1 : 4099;
    unsigned threads = longRun() ? std::max(1u, std::thread::hardware_concurrency()) : 1;
    std::atomic<std::uint64_t> failures{0};
    auto work = [&](unsigned index) {
        oracle::ControlWordScope controlWord;
        // A 64-bit counter can step past 0xFFFFFFFF and stop, where a 32-bit one would wrap round.
        // Each worker starts at its own multiple of the stride and skips those of the others.
        for (std::uint64_t bits = index * stride; bits <= 0xFFFFFFFFull; bits += stride * threads) {
            auto single = std::uint32_t(bits);
            sw::statusFlags = 0;
            WorkingValue loaded = sw::load(Single{single});
            // Saved here because the flags are cleared again before the store, whose status is
            // compared separately.
            std::uint16_t loadStatus = sw::statusFlags;
            oracle::Outcome native = oracle::load(single);
            sw::statusFlags = 0;
            Single back = sw::store(loaded);
            oracle::StoreOutcome nativeBack = oracle::store(native.value);
            if (!sameBits(loaded, native.value) || loadStatus != native.status || back.bits != nativeBack.bits ||
                sw::statusFlags != nativeBack.status) {
                if (failures.fetch_add(1) < 5) std::fprintf(stderr, "single %08X\n", single);
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work, t);
    for (auto& thread : pool) thread.join();
    EXPECT_EQ(failures.load(), 0u);
}

// The root of a loaded single depends only on its significand, the
// exponent's parity and, for a denormal, its shift: every significand at an
// even and an odd exponent, and every denormal, against the x87.
TEST(SoftwareExhaustive, SquareRootOfEveryLoadedSingleSignificand) {
    oracle::ControlWordScope controlWord;
    std::uint64_t failures = 0;
    // Fields 127 and 128 give the exponents 0 and 1, one even and one odd; the third entry has
    // field 0 and stands for the denormals.
    for (std::uint32_t high : {0x3F800000u, 0x40000000u, 0x00000000u}) {
        // The denormals start at 1, because fraction 0 with that exponent is zero. Each of the
        // three passes covers the 2^23 fractions.
        for (std::uint32_t fraction = high == 0 ? 1 : 0; fraction < (1u << 23); ++fraction) {
            WorkingValue operand = oracle::load(high | fraction).value;
            sw::statusFlags = 0;
            WorkingValue result = sw::squareRoot(operand);
            oracle::Outcome native = oracle::squareRoot(operand);
            if (!sameBits(result, native.value) || sw::statusFlags != native.status) {
                // Only the first five mismatches are printed; the total is checked after the
                // loops.
                if (++failures <= 5) ADD_FAILURE() << compareOutcome(hex(operand), result, sw::statusFlags, native);
            }
        }
    }
    EXPECT_EQ(failures, 0u);
}

}  // namespace
}  // namespace tarvenox
