// SPDX-License-Identifier: MIT
#pragma once
// 64 x 64 -> 128-bit products. The 64-bit processors form the full product
// in one instruction (or a pair), which is what unsigned __int128 compiles to
// there. wasm32 has no such instruction: there the compiler calls a general
// 128 x 128 routine through memory, several times slower than the four
// 32 x 32 -> 64 products of productWordsPortable, inline; i386 and armhf
// have no 128-bit type at all (wide_integer.h). The portable form is
// compiled on every processor, so that it is tested against the native one;
// only its use is chosen here.
#include <cstdint>

#include "platform/arith/wide_integer.h"

namespace tarvenox::wide {

#if defined(__x86_64__) || defined(__aarch64__) || (defined(__riscv) && __riscv_xlen == 64) || defined(__s390x__)
inline constexpr bool nativeProduct = true;
#else
inline constexpr bool nativeProduct = false;
#endif
static_assert(!nativeProduct || builtinWide);

[[gnu::always_inline]] constexpr Words productWords(std::uint64_t a, std::uint64_t b) {
    if constexpr (nativeProduct) {
        const u128 product = u128(a) * b;
        return Words{std::uint64_t(product >> 64), std::uint64_t(product)};
    } else {
        return productWordsPortable(a, b);
    }
}

// a x b; without a wide multiply, a b whose low 32 bits are zero (a single's
// significand) takes two products of halves in place of four.
[[gnu::always_inline]] constexpr Words productWordsSkippingZeroHalf(std::uint64_t a, std::uint64_t b) {
    if constexpr (nativeProduct) {
        return productWords(a, b);
    } else {
        return (b & 0xFFFFFFFFull) == 0 ? productWordsByUpperHalfPortable(a, b) : productWordsPortable(a, b);
    }
}

// u128(a) * b, in the processor's fastest form.
[[gnu::always_inline]] constexpr u128 productOf(std::uint64_t a, std::uint64_t b) {
    if constexpr (nativeProduct) {
        return u128(a) * b;
    } else {
        const Words product = productWordsPortable(a, b);
        return fromWords(product.high, product.low);
    }
}

// i128(a) * b: the unsigned product, less each operand where the other is
// negative (modulo 2^128 in the high word).
constexpr i128 signedProductOfPortable(std::int64_t a, std::int64_t b) {
    const Words product = productWordsPortable(std::uint64_t(a), std::uint64_t(b));
    const std::uint64_t high =
        product.high - (a < 0 ? std::uint64_t(b) : 0) - (b < 0 ? std::uint64_t(a) : 0);
    return i128(fromWords(high, product.low));
}

[[gnu::always_inline]] constexpr i128 signedProductOf(std::int64_t a, std::int64_t b) {
    if constexpr (nativeProduct) {
        return i128(a) * b;
    } else {
        return signedProductOfPortable(a, b);
    }
}

}  // namespace tarvenox::wide
