// The number text of a single, with its arithmetic on the unit in use.
//
// a = f * 10^p with 0.1 <= f < 1. The place p comes from the binary exponent
// (one too small at worst, which the scaled value shows); f is formed in the
// working format by dividing or multiplying a by powers of ten that are
// exact singles, each step rounded to nearest, and the unit adds
// 922 * 2^-64 (a single too). The digits are those of that sum v, cut to
// sixteen and rounded half up at the eighth: only its first eight digits
// matter, so the seven rounded digits are floor(v * 10^7 + 1/2), taken
// exactly from v's 64-bit significand.
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/arith/arithmetic.h"
#include "platform/arith/native_unit.h"
#include "platform/arith/software_unit.h"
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

// The x87, the value in a register until the end.
struct NativeUnit {
    static long double load(const Single& value) { return native::loadSingle(value); }
    static long double divide(long double x, const Single& right) { return native::divideSingle(x, right); }
    static long double multiply(long double x, const Single& right) { return native::multiplySingle(x, right); }
    static long double add(long double x, const Single& right) { return native::addSingle(x, right); }
    static WorkingValue working(long double x) { return unit::workingOf(x); }
};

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
    if (unit::softwareMode) [[unlikely]]
        return scaledOn<SoftwareUnit>(magnitude, place);
    return scaledOn<NativeUnit>(magnitude, place);
}

// The value is 0.d1...d7 * 10^point, d1 not zero; digits holds d1...d7
// as characters, count the digits up to the last that is not zero.
struct Digits {
    char text[8];
    int count;
    int point;
};

// Seven digits of 10^6 <= value < 10^7, as characters.
inline void sevenDigits(u32 value, char* out) {
    const u32 high = value / 10000;  // 100 .. 999
    const u32 low = value % 10000;
    out[0] = static_cast<char>('0' + high / 100);
    std::memcpy(out + 1, digitPairs + 2 * (high % 100), 2);
    std::memcpy(out + 3, digitPairs + 2 * (low / 100), 2);
    std::memcpy(out + 5, digitPairs + 2 * (low % 100), 2);
    out[7] = '0';
}

// floor(v * 10^7 + 1/2) for v = a / 10^point + 922 * 2^-64, the point found.
Digits roundedDigits(const Single& magnitude, int point) {
    WorkingValue v = scaledForDigits(magnitude, point);
    if (biasedExponentOf(v) >= 16383) [[unlikely]] {
        // v >= 1: the place is one more.
        ++point;
        v = scaledForDigits(magnitude, point);
    }
    // v = significand * 2^-shift, 0.0625 <= v < 1.
    const int shift = 63 + 16383 - biasedExponentOf(v);
    const u32 rounded =
        static_cast<u32>((u128{v.significand} * sevenDigitCarry + (u128{1} << (shift - 1))) >> shift);
    Digits digits;
    if (rounded >= sevenDigitCarry) [[unlikely]] {
        std::memcpy(digits.text, "10000000", 8);
        digits.count = 1;
        digits.point = point + 1;
        return digits;
    }
    sevenDigits(rounded, digits.text);
    u64 word;
    std::memcpy(&word, digits.text, 8);
    // The zero digits as zero bytes; the last one that is not zero counts.
    const u64 marks = (word ^ 0x3030303030303030u) & 0x00FFFFFFFFFFFFFFu;
    digits.count = (63 - std::countl_zero(marks)) / 8 + 1;
    digits.point = point;
    return digits;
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
std::size_t writeDigits(char* out, const Digits& digits) {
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
    if (field == 0xFF) return 1 + writeNonFinite(out + 1, bits);
    // floor(log2 a), then floor(log10 a) or one less.
    const int binaryPlace = field == 0 ? std::bit_width(magnitude) - 150 : static_cast<int>(field) - 127;
    const Single positive{magnitude};
    return 1 + writeDigits(out + 1, roundedDigits(positive, floorLog10Pow2(binaryPlace) + 1));
}

}  // namespace tarvenox
