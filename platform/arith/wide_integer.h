// SPDX-License-Identifier: MIT
#pragma once
// The 128-bit integers of the software unit and the number text. Where the
// compiler has its own (every 64-bit processor, and wasm32) u128 and i128
// are that type, as fast as it is; where it has none (i386, armhf) they are
// the two-word types below, with the few operations the code uses, modulo
// 2^128 like the built-in ones. The two-word types are compiled on every
// processor, so that they are tested against the built-in ones where those
// exist; only the choice is made here, and every use goes through it.
#include <compare>
#include <concepts>
#include <cstdint>

namespace tarvenox::wide {

struct Words {
    std::uint64_t high;
    std::uint64_t low;
};

// a x b in two words, from the four products of their 32-bit halves.
constexpr Words productWordsPortable(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t half = 0xFFFFFFFFull;
    const std::uint64_t lowLow = (a & half) * (b & half);
    const std::uint64_t highLow = (a >> 32) * (b & half);
    const std::uint64_t lowHigh = (a & half) * (b >> 32);
    const std::uint64_t highHigh = (a >> 32) * (b >> 32);
    // Each sum stays below 2^64: (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1. The
    // carries into the high word are the two sums' upper halves; the low
    // word is put together from the same sums, not multiplied again (a fifth
    // multiply costs the page more than the two steps).
    const std::uint64_t middle = highLow + (lowLow >> 32);
    const std::uint64_t cross = lowHigh + (middle & half);
    return Words{highHigh + (middle >> 32) + (cross >> 32), (cross << 32) | (lowLow & half)};
}

// a x b for a b whose low 32 bits are zero (a single's significand in the
// working format): two products of halves, no carry between them.
constexpr Words productWordsByUpperHalfPortable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t top = b >> 32;
    const std::uint64_t lower = (a & 0xFFFFFFFFull) * top;  // x 2^32
    return Words{(a >> 32) * top + (lower >> 32), lower << 32};
}

class PortableI128;

// An unsigned 128-bit integer in two words. Shift counts are 0..127, as for
// the built-in type; division by zero is undefined, as there.
class PortableU128 {
public:
    constexpr PortableU128() = default;
    // From any integer, as the built-in conversion: negative values sign-extend.
    template <std::integral T>
    constexpr PortableU128(T value)  // NOLINT: implicit, as for the built-in type
        : high_(signFill(value)), low_(std::uint64_t(value)) {}
    explicit constexpr PortableU128(const PortableI128& value);
    static constexpr PortableU128 fromWords(std::uint64_t high, std::uint64_t low) {
        PortableU128 result;
        result.high_ = high;
        result.low_ = low;
        return result;
    }

    constexpr std::uint64_t high() const { return high_; }
    constexpr std::uint64_t low() const { return low_; }
    // The low bits, as a cast of the built-in type gives them.
    template <std::integral T>
    explicit constexpr operator T() const {
        if constexpr (std::same_as<T, bool>)
            return (high_ | low_) != 0;
        else
            return T(low_);
    }

    friend constexpr bool operator==(const PortableU128&, const PortableU128&) = default;
    friend constexpr std::strong_ordering operator<=>(const PortableU128& a, const PortableU128& b) {
        if (a.high_ != b.high_) return a.high_ <=> b.high_;
        return a.low_ <=> b.low_;
    }

    friend constexpr PortableU128 operator+(const PortableU128& a, const PortableU128& b) {
        const std::uint64_t low = a.low_ + b.low_;
        return fromWords(a.high_ + b.high_ + (low < a.low_), low);
    }
    friend constexpr PortableU128 operator-(const PortableU128& a, const PortableU128& b) {
        return fromWords(a.high_ - b.high_ - (a.low_ < b.low_), a.low_ - b.low_);
    }
    friend constexpr PortableU128 operator*(const PortableU128& a, const PortableU128& b) {
        const Words low = productWordsPortable(a.low_, b.low_);
        return fromWords(low.high + a.high_ * b.low_ + a.low_ * b.high_, low.low);
    }
    friend constexpr PortableU128 operator<<(const PortableU128& a, int count) {
        if (count == 0) return a;
        if (count >= 64) return fromWords(a.low_ << (count - 64), 0);
        return fromWords((a.high_ << count) | (a.low_ >> (64 - count)), a.low_ << count);
    }
    friend constexpr PortableU128 operator>>(const PortableU128& a, int count) {
        if (count == 0) return a;
        if (count >= 64) return fromWords(0, a.high_ >> (count - 64));
        return fromWords(a.high_ >> count, (a.low_ >> count) | (a.high_ << (64 - count)));
    }
    friend constexpr PortableU128 operator|(const PortableU128& a, const PortableU128& b) {
        return fromWords(a.high_ | b.high_, a.low_ | b.low_);
    }
    friend constexpr PortableU128 operator&(const PortableU128& a, const PortableU128& b) {
        return fromWords(a.high_ & b.high_, a.low_ & b.low_);
    }
    friend constexpr PortableU128 operator^(const PortableU128& a, const PortableU128& b) {
        return fromWords(a.high_ ^ b.high_, a.low_ ^ b.low_);
    }
    friend constexpr PortableU128 operator~(const PortableU128& a) { return fromWords(~a.high_, ~a.low_); }
    friend constexpr PortableU128 operator-(const PortableU128& a) { return PortableU128{} - a; }

    constexpr PortableU128& operator+=(const PortableU128& b) { return *this = *this + b; }
    constexpr PortableU128& operator-=(const PortableU128& b) { return *this = *this - b; }
    constexpr PortableU128& operator*=(const PortableU128& b) { return *this = *this * b; }
    constexpr PortableU128& operator|=(const PortableU128& b) { return *this = *this | b; }
    constexpr PortableU128& operator&=(const PortableU128& b) { return *this = *this & b; }
    constexpr PortableU128& operator<<=(int count) { return *this = *this << count; }
    constexpr PortableU128& operator>>=(int count) { return *this = *this >> count; }

private:
    template <std::integral T>
    static constexpr std::uint64_t signFill(T value) {
        if constexpr (std::signed_integral<T>)
            return value < 0 ? ~0ull : 0;
        else
            return 0;
    }

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

struct PortableDivision {
    PortableU128 quotient;
    PortableU128 remainder;
};

// Long division, a bit at a time from the dividend's leading bit: for the
// tests' references, never on a measured path. The divisor is not zero.
constexpr PortableDivision dividePortable(const PortableU128& dividend, const PortableU128& divisor) {
    if (dividend.high() == 0 && divisor.high() == 0)
        return {dividend.low() / divisor.low(), dividend.low() % divisor.low()};
    PortableDivision result{};
    if (dividend < divisor) return {0u, dividend};
    const int top = 127 - __builtin_clzll(dividend.high() != 0 ? dividend.high() : dividend.low()) -
                    (dividend.high() != 0 ? 0 : 64);
    for (int bit = top; bit >= 0; --bit) {
        const bool carry = (result.remainder.high() >> 63) != 0;  // the remainder's bit 128
        result.remainder = (result.remainder << 1) | ((dividend >> bit) & 1u);
        if (carry || result.remainder >= divisor) {
            result.remainder -= divisor;
            result.quotient |= PortableU128(1u) << bit;
        }
    }
    return result;
}
constexpr PortableU128 operator/(const PortableU128& a, const PortableU128& b) { return dividePortable(a, b).quotient; }
constexpr PortableU128 operator%(const PortableU128& a, const PortableU128& b) {
    return dividePortable(a, b).remainder;
}

// A signed 128-bit integer in two's complement: the unsigned words with a
// signed order and an arithmetic right shift.
class PortableI128 {
public:
    constexpr PortableI128() = default;
    template <std::integral T>
    constexpr PortableI128(T value) : bits_(value) {}  // NOLINT: implicit, as for the built-in type
    explicit constexpr PortableI128(const PortableU128& bits) : bits_(bits) {}

    constexpr const PortableU128& bits() const { return bits_; }
    template <std::integral T>
    explicit constexpr operator T() const {
        return T(bits_);
    }

    friend constexpr bool operator==(const PortableI128&, const PortableI128&) = default;
    friend constexpr std::strong_ordering operator<=>(const PortableI128& a, const PortableI128& b) {
        if (a.bits_.high() != b.bits_.high()) return std::int64_t(a.bits_.high()) <=> std::int64_t(b.bits_.high());
        return a.bits_.low() <=> b.bits_.low();
    }

    friend constexpr PortableI128 operator+(const PortableI128& a, const PortableI128& b) {
        return PortableI128(a.bits_ + b.bits_);
    }
    friend constexpr PortableI128 operator-(const PortableI128& a, const PortableI128& b) {
        return PortableI128(a.bits_ - b.bits_);
    }
    friend constexpr PortableI128 operator*(const PortableI128& a, const PortableI128& b) {
        return PortableI128(a.bits_ * b.bits_);
    }
    friend constexpr PortableI128 operator-(const PortableI128& a) { return PortableI128(-a.bits_); }
    friend constexpr PortableI128 operator<<(const PortableI128& a, int count) {
        return PortableI128(a.bits_ << count);
    }
    // The sign fills the vacated bits.
    friend constexpr PortableI128 operator>>(const PortableI128& a, int count) {
        const std::uint64_t high = a.bits_.high();
        const std::uint64_t fill = std::int64_t(high) < 0 ? ~0ull : 0;
        if (count == 0) return a;
        if (count >= 64)
            return PortableI128(PortableU128::fromWords(fill, std::uint64_t(std::int64_t(high) >> (count - 64))));
        return PortableI128(PortableU128::fromWords(std::uint64_t(std::int64_t(high) >> count),
                                                    (a.bits_.low() >> count) | (high << (64 - count))));
    }

    constexpr PortableI128& operator+=(const PortableI128& b) { return *this = *this + b; }
    constexpr PortableI128& operator-=(const PortableI128& b) { return *this = *this - b; }

private:
    PortableU128 bits_;
};

constexpr PortableU128::PortableU128(const PortableI128& value) : PortableU128(value.bits()) {}

#ifdef __SIZEOF_INT128__
inline constexpr bool builtinWide = true;
using u128 = unsigned __int128;
using i128 = __int128;
// high x 2^64 + low.
constexpr u128 fromWords(std::uint64_t high, std::uint64_t low) { return (u128(high) << 64) | low; }
#else
inline constexpr bool builtinWide = false;
using u128 = PortableU128;
using i128 = PortableI128;
constexpr u128 fromWords(std::uint64_t high, std::uint64_t low) { return PortableU128::fromWords(high, low); }
#endif

}  // namespace tarvenox::wide
