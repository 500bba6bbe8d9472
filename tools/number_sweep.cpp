// SPDX-License-Identifier: MIT
// Every bit pattern of a single through the number text, with its scaling on
// the x87 or (NO87 set) on the software unit, checked against the integer
// reference (tests/number_integer_reference.h). The 2^31 patterns without the
// sign bit are compared in full; each one's negative twin must differ only in
// the sign column (the default NaN aside, which the reference names on its
// own).
//
//   [NO87=1] number_sweep [threads] [first last]   (first, last: patterns
//                          without the sign bit, hexadecimal, last included)
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/number_integer_reference.h"
#include "platform/arith/unit_choice.h"
#include "platform/number/number_text.h"

namespace {

using tarvenox::singleFromBits;
using tarvenox::writeNumberText;

constexpr std::uint32_t signBit = 0x80000000;
constexpr std::uint64_t chunk = 1 << 16;

std::mutex reportLock;
std::atomic<std::uint64_t> mismatches{0};

void report(std::uint32_t bits, const std::string& got, const std::string& expected) {
    if (mismatches.fetch_add(1) < 20) {
        std::lock_guard<std::mutex> hold(reportLock);
        std::printf("mismatch %08X: got \"%s\", expected \"%s\"\n", bits, got.c_str(), expected.c_str());
    }
}

std::string formatted(std::uint32_t bits) {
    char text[tarvenox::numberTextRoom];
    return {text, writeNumberText(singleFromBits(bits), text)};
}

void check(std::uint32_t bits) {
    const std::string expected = numberIntegerReference::text(bits);
    const std::string got = formatted(bits);
    if (got != expected) report(bits, got, expected);

    const std::uint32_t negative = bits | signBit;
    std::string expectedNegative;
    if (bits == 0) {
        expectedNegative = expected;
    } else if ((bits >> 23) == 0xFF) {
        expectedNegative = numberIntegerReference::text(negative);
    } else {
        expectedNegative = "-" + expected.substr(1);
    }
    const std::string gotNegative = formatted(negative);
    if (gotNegative != expectedNegative) report(negative, gotNegative, expectedNegative);
}

}  // namespace

int main(int argc, char** argv) {
    unsigned threads = std::thread::hardware_concurrency();
    std::uint64_t first = 0;
    std::uint64_t last = 0x7FFFFFFF;
    if (argc > 1) threads = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    if (argc > 3) {
        first = std::strtoull(argv[2], nullptr, 16);
        last = std::strtoull(argv[3], nullptr, 16);
    }
    if (threads == 0 || first > last || last > 0x7FFFFFFF) {
        std::fprintf(stderr, "usage: number_sweep [threads] [first last]\n");
        return 2;
    }
    const bool software = std::getenv("NO87") != nullptr;
    // The threads start with the x87's own settings, which round as the
    // program's do (to nearest, 64-bit significands).
    tarvenox::selectArithmeticMode(software ? tarvenox::ArithmeticMode::software
                                            : tarvenox::ArithmeticMode::coprocessor);

    const auto start = std::chrono::steady_clock::now();
    std::atomic<std::uint64_t> next{first};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (;;) {
                const std::uint64_t begin = next.fetch_add(chunk);
                if (begin > last) return;
                const std::uint64_t end = std::min(begin + chunk - 1, last);
                for (std::uint64_t bits = begin; bits <= end; ++bits) check(static_cast<std::uint32_t>(bits));
            }
        });
    }
    for (auto& worker : workers) worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::uint64_t patterns = 2 * (last - first + 1);
    std::printf("unit %s, patterns %llu, mismatches %llu, threads %u, %.1f s\n", software ? "software" : "x87",
                static_cast<unsigned long long>(patterns), static_cast<unsigned long long>(mismatches.load()),
                threads, seconds);
    return mismatches.load() == 0 ? 0 : 1;
}
