// SPDX-License-Identifier: MIT
#pragma once
// Words of bytes in memory order, the first byte in the lowest bits: how the
// number text and the screen's cell stores hold characters in a register.
// On a little-endian processor that is the word as it lies in memory, one
// plain load or store; on a big-endian one (s390x) its bytes are turned.
// Chosen by the compiler's byte-order macro.
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace tarvenox {

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
inline constexpr bool littleEndian = true;
#elif __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
inline constexpr bool littleEndian = false;
#else
#error "a processor of neither byte order"
#endif

template <typename Word>
constexpr Word turnedBytes(Word word) {
    static_assert(std::is_unsigned_v<Word> && sizeof(Word) <= 8);
    if constexpr (sizeof(Word) == 8)
        return __builtin_bswap64(word);
    else if constexpr (sizeof(Word) == 4)
        return __builtin_bswap32(word);
    else if constexpr (sizeof(Word) == 2)
        return __builtin_bswap16(word);
    else
        return word;
}

// The word whose lowest byte is at, the next above it, and so on.
template <typename Word>
inline Word loadLittleEndian(const void* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    if constexpr (!littleEndian) word = turnedBytes(word);
    return word;
}

// word's bytes into at, the lowest first.
template <typename Word>
inline void storeLittleEndian(void* at, Word word) {
    if constexpr (!littleEndian) word = turnedBytes(word);
    std::memcpy(at, &word, sizeof word);
}

}  // namespace tarvenox
