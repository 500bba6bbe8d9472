#pragma once
// 64 x 64 -> 128-bit products. x86-64 and arm64 form the full product in
// one instruction, which is what unsigned __int128 compiles to there. wasm32
// has no such instruction: there the compiler calls a general 128 x 128
// routine through memory, several times slower than the four 32 x 32 -> 64
// products below, inline. The portable form is compiled on every processor,
// so that it is tested against the native one; only its use is chosen here.
#include <cstdint>

namespace tarvenox::wide {

using u128 = unsigned __int128;
using i128 = __int128;

#if defined(__x86_64__) || defined(__aarch64__)
inline constexpr bool nativeProduct = true;
#else
inline constexpr bool nativeProduct = false;
#endif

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
    // Bits 32..95 before their carries: three terms below 2^32 each, no overflow.
    const std::uint64_t middle = (lowLow >> 32) + (highLow & half) + (lowHigh & half);
    return Words{highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32), a * b};
}

[[gnu::always_inline]] constexpr Words productWords(std::uint64_t a, std::uint64_t b) {
    if constexpr (nativeProduct) {
        const u128 product = u128(a) * b;
        return Words{std::uint64_t(product >> 64), std::uint64_t(product)};
    } else {
        return productWordsPortable(a, b);
    }
}

// u128(a) * b, in the processor's fastest form.
[[gnu::always_inline]] constexpr u128 productOf(std::uint64_t a, std::uint64_t b) {
    if constexpr (nativeProduct) {
        return u128(a) * b;
    } else {
        const Words product = productWordsPortable(a, b);
        return (u128(product.high) << 64) | product.low;
    }
}

// i128(a) * b: the unsigned product, less each operand where the other is
// negative (modulo 2^128 in the high word).
constexpr i128 signedProductOfPortable(std::int64_t a, std::int64_t b) {
    const Words product = productWordsPortable(std::uint64_t(a), std::uint64_t(b));
    const std::uint64_t high =
        product.high - (a < 0 ? std::uint64_t(b) : 0) - (b < 0 ? std::uint64_t(a) : 0);
    return i128((u128(high) << 64) | product.low);
}

[[gnu::always_inline]] constexpr i128 signedProductOf(std::int64_t a, std::int64_t b) {
    if constexpr (nativeProduct) {
        return i128(a) * b;
    } else {
        return signedProductOfPortable(a, b);
    }
}

}  // namespace tarvenox::wide
