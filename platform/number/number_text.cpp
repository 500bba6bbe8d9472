// The number text of a single, with its arithmetic on the unit in use.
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
#include <cstdint>
#include <cstring>

#include "platform/arith/arithmetic.h"
#if TARVENOX_HAS_X87
#include "platform/arith/native_unit.h"
#endif
#include "platform/arith/software_unit.h"
#include "platform/arith/wide_multiply.h"
#include "platform/number/number_text.h"

namespace tarvenox {
namespace {

using u128 = unsigned __int128;
using u64 = std::uint64_t;
using u32 = std::uint32_t;

// 10^0 .. 10^10, the powers of ten that are exact singles.
constexpr int largestSingleTen = 10;
constexpr Single tenTo[largestSingleTen + 1] = {
    singleFromFloat(1e0f), singleFromFloat(1e1f), singleFromFloat(1e2f), singleFromFloat(1e3f),
    singleFromFloat(1e4f), singleFromFloat(1e5f), singleFromFloat(1e6f), singleFromFloat(1e7f),
    singleFromFloat(1e8f), singleFromFloat(1e9f), singleFromFloat(1e10f)};

// 922 * 2^-64 = 461 * 2^-63, a single.
constexpr Single digitAddend = singleFromBits(((127 - 55) << 23) | ((461u << 15) & 0x007FFFFF));
static_assert(std::bit_cast<float>(digitAddend.bits) == 461.0f / 9223372036854775808.0f);

constexpr u32 sevenDigitCarry = 10000000;

constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// floor(x * log10(2)) for the exponents of a single.
constexpr int floorLog10Pow2(int x) { return (x * 78913) >> 18; }

// 5^0 .. 5^55; 5^55 is the largest below 2^128.
constexpr auto powersOfFive = [] {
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
constexpr int lowestOctave = -149, highestOctave = 127;
constexpr auto powerOfTenInOctave = [] {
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

// a / 10^p + 922 * 2^-64 in the working format, as a chain of one unit's
// operations in the program's operand form, working value op single. Both
// units run the same chain, so both give the same bits.
template <typename Unit>
[[gnu::always_inline]] inline WorkingValue scaledOn(const Single& magnitude, int place) {
    auto x = Unit::load(magnitude);
    if (place > 0) [[likely]] {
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
    static long double load(const Single& value) { return native::loadSingle(value); }
    static long double divide(long double x, const Single& right) { return native::divideSingle(x, right); }
    static long double multiply(long double x, const Single& right) { return native::multiplySingle(x, right); }
    static long double add(long double x, const Single& right) { return native::addSingle(x, right); }
    static WorkingValue working(long double x) { return unit::workingOf(x); }
};
#endif

struct SoftwareUnit {
    static WorkingValue load(const Single& value) { return software::load(value); }
    static WorkingValue divide(WorkingValue x, const Single& right) { return software::divide(x, right); }
    static WorkingValue multiply(WorkingValue x, const Single& right) { return software::multiply(x, right); }
    static WorkingValue add(WorkingValue x, const Single& right) { return software::add(x, right); }
    static WorkingValue working(WorkingValue x) { return x; }
};

// On the unit in use. The scaling raises no condition that ends the
// program (the quotient lies near 1), so nothing is tested after it.
[[gnu::always_inline]] inline WorkingValue scaledForDigits(const Single& magnitude, int place) {
#if TARVENOX_HAS_X87
    if (unit::softwareMode) [[unlikely]]
        return scaledOn<SoftwareUnit>(magnitude, place);
    return scaledOn<NativeUnit>(magnitude, place);
#else
    return scaledOn<SoftwareUnit>(magnitude, place);
#endif
}

// The value is 0.d1...d7 * 10^point, d1 not zero; text holds d1...d7 as
// characters, count the digits up to the last that is not zero.
struct Digits {
    char text[8];
    int count;
    int point;
};

// The seven digits of 10^6 <= value < 10^7 as characters in one word, the
// first in the lowest byte, and '0' after them; built in registers, as a
// word assembled in memory from smaller stores would wait to be read back.
inline u64 sevenDigits(u32 value) {
    const u32 high = value / 10000;  // 100 .. 999
    const u32 low = value % 10000;
    const auto pair = [](u32 twoDigits) {
        std::uint16_t characters;
        std::memcpy(&characters, digitPairs + 2 * twoDigits, 2);
        return u64{characters};
    };
    return (u64{'0'} + high / 100) | pair(high % 100) << 8 | pair(low / 100) << 24 | pair(low % 100) << 40 |
           u64{'0'} << 56;
}

std::size_t writeNonFinite(char* out, u32 bits) {
    constexpr u32 quietBit = 0x00400000;
    const u32 fraction = bits & 0x007FFFFF;
    const char* text = "1.#INF";
    if (fraction != 0) {
        if (bits == 0xFFC00000) {
            text = "1.#IND";  // the unit's default NaN
        } else {
            text = (fraction & quietBit) != 0 ? "1.#QNAN" : "1.#SNAN";
        }
    }
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return length;
}

// After the sign column: plain notation or exponent notation. Writes whole
// 8-byte groups; out has room for numberTextRoom - 1 characters.
[[gnu::noinline]] std::size_t writeDigits(char* out, const Digits& digits) {
    const int count = digits.count;
    const int point = digits.point;
    if (point <= 7 && count - point <= 7) {
        if (point >= count) {
            // The digits up to the point; those past the last are zeros.
            std::memcpy(out, digits.text, 8);
            return point;
        }
        if (point > 0) {
            std::memcpy(out, digits.text, 8);
            out[point] = '.';
            std::memcpy(out + point + 1, digits.text + point, 8 - point);
            return count + 1;
        }
        out[0] = '.';
        std::memset(out + 1, '0', -point);
        std::memcpy(out + 1 - point, digits.text, 8);
        return 1 - point + count;
    }
    out[0] = digits.text[0];
    std::size_t length = 1;
    if (count > 1) {
        out[1] = '.';
        std::memcpy(out + 2, digits.text + 1, 7);
        length = count + 1;
    }
    const int power = point - 1;
    out[length] = 'E';
    out[length + 1] = power >= 0 ? '+' : '-';
    std::memcpy(out + length + 2, digitPairs + 2 * (power >= 0 ? power : -power), 2);
    return length + 4;
}

}  // namespace

std::size_t writeNumberText(Single value, char* out) {
    const u32 bits = value.bits;
    const u32 magnitude = bits & 0x7FFFFFFF;
    if (magnitude == 0) {
        out[0] = ' ';
        out[1] = '0';
        return 2;
    }
    out[0] = (bits >> 31) != 0 ? '-' : ' ';
    const u32 field = magnitude >> 23;
    if (field == 0xFF) [[unlikely]]
        return 1 + writeNonFinite(out + 1, bits);
    // floor(log2 a), then floor(log10 a) exactly; the place p is one more.
    const int binaryPlace = field == 0 ? std::bit_width(magnitude) - 150 : static_cast<int>(field) - 127;
    const int point =
        floorLog10Pow2(binaryPlace) + 1 + (magnitude >= powerOfTenInOctave[binaryPlace - lowestOctave]);

    // f rounded may reach 1, and v beyond it: then the seven digits carry.
    const WorkingValue v = scaledForDigits(Single{magnitude}, point);
    // floor(v * 10^7 + 1/2), v = significand * 2^-shift, 0.0625 <= v < 2,
    // so 63 <= shift <= 67. The product lies below 2^88 and the half added
    // is a multiple of 2^32: its bits from the 32nd on, in one word, give
    // the same result without a 128-bit shift (a library call on wasm32).
    const int shift = 63 + 16383 - biasedExponentOf(v);
    const wide::Words product = wide::productWords(v.significand, sevenDigitCarry);
    const u64 top = (product.high << 32) | (product.low >> 32);
    const u32 rounded = static_cast<u32>((top + (u64{1} << (shift - 33))) >> (shift - 32));
    Digits digits;
    if (rounded >= sevenDigitCarry) [[unlikely]] {
        std::memcpy(digits.text, "10000000", 8);
        digits.count = 1;
        digits.point = point + 1;
        return 1 + writeDigits(out + 1, digits);
    }
    const u64 word = sevenDigits(rounded);
    // The zero digits as zero bytes.
    const u64 marks = (word ^ 0x3030303030303030u) & 0x00FFFFFFFFFFFFFFu;
    // A whole number of at most seven digits (the counter): the digits up to
    // the point, those past the last one zeros.
    if (point >= 1 && point <= 7 && (marks >> (8 * point)) == 0) [[likely]] {
        std::memcpy(out + 1, &word, 8);
        return 1 + point;
    }
    std::memcpy(digits.text, &word, 8);
    digits.count = (63 - std::countl_zero(marks)) / 8 + 1;
    digits.point = point;
    return 1 + writeDigits(out + 1, digits);
}

}  // namespace tarvenox
