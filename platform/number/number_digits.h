// SPDX-License-Identifier: MIT
#pragma once
// The number text's digits: a single's place, its scaling and its rounded
// digits, with the common case inline for printNumber. Nothing here fails.
//
// a = f * 10^p with 0.1 <= f < 1. The place p comes from the single's bits
// (its binary octave and the power of ten inside it); f is formed in the
// working format by dividing or multiplying a by powers of ten that are
// exact singles, each step rounded to nearest, and the unit adds
// 922 * 2^-64 (a single too). The digits are those of that sum v, cut to
// sixteen and rounded half up at the eighth: only its first eight digits
// matter, so the seven rounded digits are floor(v * 10^7 + 1/2), taken
// exactly from v's 64-bit significand.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/arith/arithmetic.h"
#if TARVENOX_HAS_X87
#include "platform/arith/native_checked.h"
#include "platform/arith/native_unit.h"
#endif
#include "platform/arith/software_unit.h"
#include "platform/arith/wide_multiply.h"
#include "platform/machine/byte_order.h"

namespace tarvenox::numberDigits {

using wide::u128;
using u64 = std::uint64_t;
using u32 = std::uint32_t;

// 10^0 .. 10^10, the powers of ten that are exact singles.
inline constexpr int largestSingleTen = 10;
inline constexpr Single tenTo[largestSingleTen + 1] = {
    singleFromFloat(1e0f), singleFromFloat(1e1f), singleFromFloat(1e2f), singleFromFloat(1e3f),
    singleFromFloat(1e4f), singleFromFloat(1e5f), singleFromFloat(1e6f), singleFromFloat(1e7f),
    singleFromFloat(1e8f), singleFromFloat(1e9f), singleFromFloat(1e10f)};

// 922 * 2^-64 = 461 * 2^-63, a single.
inline constexpr Single digitAddend = singleFromBits(((127 - 55) << 23) | ((461u << 15) & 0x007FFFFF));
static_assert(std::bit_cast<float>(digitAddend.bits) == 461.0f / 9223372036854775808.0f);

inline constexpr u32 sevenDigitCarry = 10000000;

inline constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// floor(x * log10(2)) for the exponents of a single.
constexpr int floorLog10Pow2(int x) { return (x * 78913) >> 18; }

// 5^0 .. 5^55; 5^55 is the largest below 2^128.
inline constexpr auto powersOfFive = [] {
    std::array<u128, 56> table{};
    u128 value = 1;
    for (auto& entry : table) {
        entry = value;
        value *= 5;
    }
    return table;
}();

// Whether m * 2^e >= 10^k, exactly. Only asked when 10^k lies in the binary
// octave of the value, which keeps every product below 2^115.
constexpr bool atLeastPowerOfTen(u32 mantissa, int exponent, int k) {
    if (k >= 0) {
        if (exponent >= k) return (u128{mantissa} << (exponent - k)) >= powersOfFive[k];
        return u128{mantissa} >= (powersOfFive[k] << (k - exponent));
    }
    const int shift = -exponent + k;  // m * 5^-k against 2^shift
    if (shift <= 0) return true;
    return u128{mantissa} * powersOfFive[-k] >= (u128{1} << shift);
}

// For each binary octave 2^b <= a < 2^(b+1) of a single (b from -149): the
// smallest magnitude (as bits) at or above the power of ten inside it, or
// beyond every single when none lies inside. floor(log10 a) is
// floorLog10Pow2(b), one more from that magnitude on.
inline constexpr int lowestOctave = -149, highestOctave = 127;
inline constexpr auto powerOfTenInOctave = [] {
    std::array<u32, highestOctave - lowestOctave + 1> table{};
    for (int b = lowestOctave; b <= highestOctave; ++b) {
        u32& threshold = table[b - lowestOctave];
        threshold = 0xFFFFFFFF;
        const int k = floorLog10Pow2(b) + 1;
        if (floorLog10Pow2(b + 1) < k) continue;
        // The octave's mantissas and their bits.
        const bool normal = b >= -126;
        const int exponent = normal ? b - 23 : -149;
        u32 low = normal ? u32{1} << 23 : u32{1} << (b + 149);
        u32 high = low * 2 - 1;
        if (!atLeastPowerOfTen(high, exponent, k)) continue;
        while (low < high) {
            const u32 middle = low + (high - low) / 2;
            if (atLeastPowerOfTen(middle, exponent, k))
                high = middle;
            else
                low = middle + 1;
        }
        threshold = normal ? (static_cast<u32>(b + 127) << 23) | (low - (u32{1} << 23)) : low;
    }
    return table;
}();
static_assert(powerOfTenInOctave[13 - lowestOctave] == 0x461C4000u);  // 10000
static_assert(powerOfTenInOctave[12 - lowestOctave] == 0xFFFFFFFFu);  // no power of ten in 4096 .. 8191

// |value| / 10^p + 922 * 2^-64 in the working format, as a chain of one unit's
// operations in the program's operand form, working value op single. Both
// units run the same chain, so both give the same bits.
template <typename Unit>
[[gnu::always_inline]] inline WorkingValue scaledOn(const Single& value, int place) {
    auto x = Unit::loadMagnitude(value);
    if (static_cast<unsigned>(place - 1) < largestSingleTen) [[likely]] {
        // One power of ten, one test: every number from 1 to 10^10.
        x = Unit::divide(x, tenTo[place]);
    } else if (place > 0) {
        for (; place > largestSingleTen; place -= largestSingleTen) x = Unit::divide(x, tenTo[largestSingleTen]);
        x = Unit::divide(x, tenTo[place]);
    } else if (place < 0) {
        for (; place < -largestSingleTen; place += largestSingleTen) x = Unit::multiply(x, tenTo[largestSingleTen]);
        x = Unit::multiply(x, tenTo[-place]);
    }
    return Unit::working(Unit::add(x, digitAddend));
}

#if TARVENOX_HAS_X87
// The x87, the value in a register until the end.
struct NativeUnit {
    // The value as it lies in memory, its sign cleared on the unit: no copy
    // of it through an integer register first.
    static long double loadMagnitude(const Single& value) { return native::absoluteOf(native::loadSingle(value)); }
    static long double divide(long double x, const Single& right) { return native::divideSingle(x, right); }
    static long double multiply(long double x, const Single& right) { return native::multiplySingle(x, right); }
    static long double add(long double x, const Single& right) { return native::addSingle(x, right); }
    static WorkingValue working(long double x) {
        WorkingValue v;
        native::storeExtended(x, v.significand, v.signExponent);
        return v;
    }
};
#endif

// Inlined whole, as the x87's instructions are: a call per step would cost
// the timed loops' number output more than the step.
struct SoftwareUnit {
    [[gnu::always_inline]] static WorkingValue loadMagnitude(const Single& value) {
        return software::load(Single{value.bits & 0x7FFFFFFFu});
    }
    [[gnu::always_inline]] static WorkingValue divide(WorkingValue x, const Single& right) {
        return software::divide(x, right);
    }
    [[gnu::always_inline]] static WorkingValue multiply(WorkingValue x, const Single& right) {
        return software::multiply(x, right);
    }
    [[gnu::always_inline]] static WorkingValue add(WorkingValue x, const Single& right) {
        return software::add(x, right);
    }
    [[gnu::always_inline]] static WorkingValue working(WorkingValue x) { return x; }
};

// The unit chosen at run time, for code that serves both units.
struct RunTimeUnit {};

// On the unit in use. The scaling raises no condition that ends the
// program (the quotient lies near 1), so nothing is tested after it.
template <typename Unit = RunTimeUnit>
[[gnu::always_inline]] inline WorkingValue scaledForDigits(const Single& value, int place) {
    if constexpr (!std::is_same_v<Unit, RunTimeUnit>) {
        return scaledOn<Unit>(value, place);
    } else {
#if TARVENOX_HAS_X87
        if (unit::softwareMode) [[unlikely]]
            return scaledOn<SoftwareUnit>(value, place);
        return scaledOn<NativeUnit>(value, place);
#else
        return scaledOn<SoftwareUnit>(value, place);
#endif
    }
}

// The unit of the code being compiled: fixed where the arithmetic is
// (the timed loops' two forms), so their number output makes no mode test.
// Both units give the same bits, so only the cost differs.
namespace {
#if TARVENOX_HAS_X87 && defined(TARVENOX_UNIT_NATIVE)
using UnitInUse = NativeUnit;
#elif defined(TARVENOX_UNIT_SOFTWARE)
using UnitInUse = SoftwareUnit;
#else
using UnitInUse = RunTimeUnit;
#endif
}  // namespace

// The three digits of each number below 1000 as characters in one word,
// the first in the lowest byte.
inline constexpr auto digitTriples = [] {
    std::array<u32, 1000> table{};
    for (u32 n = 0; n < 1000; ++n) table[n] = ('0' + n / 100) | ('0' + n / 10 % 10) << 8 | ('0' + n % 10) << 16;
    return table;
}();

// The seven digits of 10^6 <= value < 10^7 as characters in one word, the
// first in the lowest byte, and '0' after them; built in registers, as a
// word assembled in memory from smaller stores would wait to be read back.
inline u64 sevenDigits(u32 value) {
    const u32 high = value / 10000;  // 100 .. 999
    const u32 low = value % 10000;
    const auto pair = [](u32 twoDigits) {
        return u64{loadLittleEndian<std::uint16_t>(digitPairs + 2 * twoDigits)};
    };
    return u64{digitTriples[high]} | pair(low / 100) << 24 | pair(low % 100) << 40 | u64{'0'} << 56;
}

// For the octaves of the normal singles, by their exponent field: floor(log10
// 2^b) + 1 beside the octave's threshold in powerOfTenInOctave, so that a
// normal number's place is one load and one comparison.
struct OctavePlace {
    u32 threshold;
    int place;
};
inline constexpr auto placeOfField = [] {
    std::array<OctavePlace, 255> table{};
    for (int field = 1; field < 255; ++field) {
        const int b = field - 127;
        table[field] = OctavePlace{powerOfTenInOctave[b - lowestOctave], floorLog10Pow2(b) + 1};
    }
    return table;
}();

// floor(log10 a) + 1 for a finite, non-zero magnitude (as bits).
[[gnu::always_inline]] inline int decimalPlace(u32 magnitude) {
    const u32 field = magnitude >> 23;
    if (field == 0) [[unlikely]] {
        const int binaryPlace = std::bit_width(magnitude) - 150;
        return floorLog10Pow2(binaryPlace) + 1 + (magnitude >= powerOfTenInOctave[binaryPlace - lowestOctave]);
    }
    const OctavePlace& octave = placeOfField[field];
    return octave.place + (magnitude >= octave.threshold);
}

// floor(v * 10^7 + 1/2) for v = |value| / 10^place + 922 * 2^-64 on the unit in
// use; 10^7 when f rounded reached 1 and the seven digits carry.
template <typename Unit = RunTimeUnit>
[[gnu::always_inline]] inline u32 roundedDigits(const Single& value, int place) {
    const WorkingValue v = scaledForDigits<Unit>(value, place);
    // v = significand * 2^-shift, 0.0625 <= v < 2, so 63 <= shift <= 67.
    // The product lies below 2^88 and the half added is a multiple of 2^32:
    // its bits from the 32nd on, in one word, give the same result without
    // a 128-bit shift (a library call on wasm32).
    const int shift = 63 + 16383 - v.signExponent;  // v > 0: no sign bit to clear
    u64 top;
    if constexpr (wide::nativeProduct) {
        top = static_cast<u64>(wide::productOf(v.significand, sevenDigitCarry) >> 32);  // one double shift
    } else {
        const wide::Words product = wide::productWords(v.significand, sevenDigitCarry);
        top = (product.high << 32) | (product.low >> 32);
    }
    // Rounded half up as floor((floor(top / 2^(k-1)) + 1) / 2), k = shift - 32:
    // the bits below the half cannot carry into it, so one variable shift.
    return static_cast<u32>(((top >> (shift - 33)) + 1) >> 1);
}

// Every text but those numberText keeps in its word: written into out,
// its length returned. place and rounded as numberText found them (not
// used for a non-finite value).
[[gnu::noinline]] std::size_t writeOtherText(char* out, u32 bits, int place, u32 rounded);

// The number text of the value. Zero and whole numbers of one to seven
// digits (the counter of the timed loops) come back in head, the sign
// column in its lowest byte, nothing written to out; every other text is
// written into out (room for numberTextRoom characters) and head is 0.
// Returns the length.
template <typename Unit = RunTimeUnit>
[[gnu::always_inline]] inline std::size_t numberText(const Single& value, char* out, u64& head) {
    const u32 bits = value.bits;
    const u32 magnitude = bits & 0x7FFFFFFF;
    if (magnitude == 0) {
        head = u64{' '} | u64{'0'} << 8;
        return 2;
    }
    if ((magnitude >> 23) == 0xFF) [[unlikely]] {
        head = 0;
        return writeOtherText(out, bits, 0, 0);
    }
    const int place = decimalPlace(magnitude);
    const u32 rounded = roundedDigits<Unit>(value, place);
    if (rounded < sevenDigitCarry) [[likely]] {
        const u64 word = sevenDigits(rounded);
        // The zero digits as zero bytes; a whole number has none after its
        // place (those up to it are zeros, 30000).
        const u64 marks = (word ^ 0x3030303030303030u) & 0x00FFFFFFFFFFFFFFu;
        if (place >= 1 && place <= 7 && (marks >> (8 * place)) == 0) [[likely]] {
            head = ((bits >> 31) != 0 ? u64{'-'} : u64{' '}) | word << 8;
            return 1 + static_cast<std::size_t>(place);
        }
    }
    head = 0;
    return writeOtherText(out, bits, place, rounded);
}

}  // namespace tarvenox::numberDigits
