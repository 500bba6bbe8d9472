// SPDX-License-Identifier: MIT
#pragma once
// Test vectors of the real x87, written on an x86 by tools/x87_vectors.cpp
// and read on any machine by number_reference_vectors_test.cpp, which must
// match every one with the software unit. The records are little-endian on
// every machine (inFileOrder turns them on a big-endian one), made fresh by
// each test run.
//
//   operations.bin  one Case per operation and operand set
//   checksums.txt   name and 64-bit checksum per sweep, one a line
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/arith/clock.h"
#include "platform/arith/working_value.h"
#include "platform/machine/byte_order.h"
#include "platform/number/number_text.h"
#include "support/random_bits.h"

namespace tarvenox::vectors {

enum class Operation : std::uint32_t {
    load,            // right: single bits -> result
    store,           // left -> resultBits
    add,             // left, right single -> result
    subtract,
    multiply,
    divide,
    addValues,       // left, rightValue -> result
    subtractValues,
    multiplyValues,
    divideValues,
    squareRoot,      // left -> result
    floorValue,
    roundToInt16,    // left -> resultBits (the integer's 16 bits)
    int16ToValue,    // right: the integer's 16 bits -> result
    compareValues,   // left, rightValue -> resultBits: 0 less, 1 equal, 2 greater
    sine,            // left -> result; the x86 build's class-0 sine (FSIN is not class 0)
    count
};

inline const char* nameOf(Operation operation) {
    static const char* const names[] = {"load", "store", "add", "subtract", "multiply", "divide",
                                        "addValues", "subtractValues", "multiplyValues", "divideValues",
                                        "squareRoot", "floorValue", "roundToInt16", "int16ToValue",
                                        "compareValues", "sine"};
    return names[static_cast<unsigned>(operation)];
}

struct Case {
    Operation operation;
    std::uint32_t right;  // a single's bits or an integer's 16 bits
    std::uint64_t leftSignificand;
    std::uint64_t rightSignificand;
    std::uint64_t resultSignificand;
    std::uint16_t leftSignExponent;
    std::uint16_t rightSignExponent;
    std::uint16_t resultSignExponent;
    std::uint16_t status;  // the exception bits raised (status word & 0x3F)
    std::uint32_t resultBits;
    std::uint32_t unused;
};
static_assert(sizeof(Case) == 48);

// A case as the file holds it, or back: each field's bytes little-endian.
inline Case inFileOrder(Case c) {
    if constexpr (!littleEndian) {
        c.operation = Operation(turnedBytes(std::uint32_t(c.operation)));
        for (std::uint32_t* field : {&c.right, &c.resultBits, &c.unused}) *field = turnedBytes(*field);
        for (std::uint64_t* field : {&c.leftSignificand, &c.rightSignificand, &c.resultSignificand})
            *field = turnedBytes(*field);
        for (std::uint16_t* field : {&c.leftSignExponent, &c.rightSignExponent, &c.resultSignExponent, &c.status})
            *field = turnedBytes(*field);
    }
    return c;
}

inline WorkingValue leftOf(const Case& c) { return makeWorkingValue(c.leftSignExponent, c.leftSignificand); }
inline WorkingValue rightValueOf(const Case& c) { return makeWorkingValue(c.rightSignExponent, c.rightSignificand); }
inline WorkingValue resultOf(const Case& c) { return makeWorkingValue(c.resultSignExponent, c.resultSignificand); }

// The sweeps' checksums are sums of one mixed word per item, so that threads
// may add their shares in any order.
inline std::uint64_t mix(std::uint64_t z) { return testing::mixBits(z); }

// One single through load and store: the working value, the stored bits and
// both status sets.
inline std::uint64_t loadStoreItem(std::uint32_t bits, WorkingValue loaded, std::uint16_t loadStatus,
                                   std::uint32_t stored, std::uint16_t storeStatus) {
    return mix(mix(bits ^ (std::uint64_t(loaded.signExponent) << 32) ^ (std::uint64_t(loadStatus) << 48)) ^
               loaded.significand) +
           mix((std::uint64_t(stored) << 32) ^ (std::uint64_t(storeStatus) << 8) ^ bits);
}

// The clock: the reading of hundredth n of the day.
inline std::uint64_t clockItem(std::uint32_t hundredth, std::uint32_t reading) {
    return mix((std::uint64_t(hundredth) << 32) | reading);
}

// The number text of a pattern.
inline std::uint64_t textItem(std::uint32_t bits, const char* text, std::size_t length) {
    std::uint64_t hash = 0xCBF29CE484222325ull ^ bits;
    for (std::size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(text[i])) * 0x100000001B3ull;
    return mix(hash ^ length);
}

// The number-text patterns: every 1024th single with a varying low part (all
// exponents and both signs), then every whole number 0..65535 and its
// negative (the counters and positions the program prints).
constexpr std::uint32_t textPatternCount = (1u << 22) + 2 * 65536;
inline std::uint32_t textPattern(std::uint32_t index) {
    if (index < (1u << 22)) return (index << 10) | std::uint32_t(mix(index) & 0x3FF);
    index -= 1u << 22;
    float whole = float(index & 0xFFFF);
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof whole);
    __builtin_memcpy(&bits, &whole, sizeof bits);
    return (index >> 16) ? bits | 0x80000000u : bits;
}

constexpr std::uint32_t hundredthsPerDay = 8640000;

// The load and store sweep: all 2^32 singles on demand (TARVENOX_LONG=1;
// minutes under emulation), otherwise one single in every 64, its low bits
// varying, so that every exponent and sign is met.
constexpr std::uint64_t sampledSingles = 1ull << 26;
inline std::uint32_t sampledSingle(std::uint64_t index) {
    return std::uint32_t((index << 6) | (mix(index) & 0x3F));
}

inline bool longRun() {
    const char* flag = std::getenv("TARVENOX_LONG");
    return flag != nullptr && *flag != '\0' && *flag != '0';
}

namespace detail {
inline std::uint32_t clockHundredth = 0;
inline TimeOfDay clockReading() {
    const std::uint32_t n = clockHundredth;
    return TimeOfDay{int(n / 360000), int(n / 6000 % 60), int(n / 100 % 60), int(n % 100)};
}
}  // namespace detail

// The checksum of timerSeconds over every hundredth of the day, on the unit
// in use; the system clock is the source again afterwards.
inline std::uint64_t clockChecksum() {
    setClockSource(&detail::clockReading);
    std::uint64_t sum = 0;
    for (detail::clockHundredth = 0; detail::clockHundredth < hundredthsPerDay; ++detail::clockHundredth)
        sum += clockItem(detail::clockHundredth, timerSeconds().bits);
    setClockSource(nullptr);
    return sum;
}

// The checksum of the number texts of every pattern, on the unit in use.
inline std::uint64_t textChecksum() {
    std::uint64_t sum = 0;
    char text[longestNumberText];
    for (std::uint32_t i = 0; i < textPatternCount; ++i) {
        const std::uint32_t bits = textPattern(i);
        sum += textItem(bits, text, writeNumberText(singleFromBits(bits), text));
    }
    return sum;
}

}  // namespace tarvenox::vectors
