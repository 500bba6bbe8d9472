// SPDX-License-Identifier: MIT
// Writes the real x87's test vectors for machines without one
// (tests/reference_vectors.h): results and status bits of every operation the
// program uses on chosen and random operands, and the checksums of singles
// through load and store (one in 64; all 2^32 with TARVENOX_LONG=1), of the
// clock's 8,640,000 readings and of the number texts of the text patterns,
// all on the x87.
//
//   x87_vectors FOLDER [cases per operation]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/arith/clock.h"
#include "platform/arith/software_unit.h"
#include "platform/arith/x87_format.h"
#include "platform/arith/unit_choice.h"
#include "platform/number/number_text.h"
#include "reference_vectors.h"
#include "support/software_x87_oracle.h"
#include "support/random_bits.h"

namespace {

using namespace tarvenox;
using vectors::Case;
using vectors::Operation;

// One record, little-endian as the file is everywhere.
void writeCase(std::FILE* file, const Case& c) {
    const Case inFile = vectors::inFileOrder(c);
    std::fwrite(&inFile, sizeof inFile, 1, file);
}

using testing::Random;

// Edges: zeros, denormals, the largest single, int16 limits and halves, near
// 2^31, the program's constants, and the special values.
const std::uint32_t chosenSingles[] = {
    0x00000000, 0x80000000, 0x00000001, 0x80000001, 0x007FFFFF, 0x00800000, 0x7F7FFFFF, 0xFF7FFFFF,
    0x3F800000, 0xBF800000, 0x3F000000, 0x40000000, 0x3F7FFFFF, 0x3F800001, 0x46FFFE00, 0x46FFFF00,
    0xC7000000, 0xC7000080, 0x47000000, 0x4EFFFFFF, 0x4F000000, 0xCF000000, 0x4B7FFFFF, 0x3E2AAAAB,
    0x4048F5C3, 0x41766666, 0x41B00000, 0x42C80000, 0x355C1DF8, 0x40200000, 0x40600000, 0xC0200000,
    0x7F800000, 0xFF800000, 0x7FC00000, 0x7FA00000,
};

std::uint32_t randomSingle(Random& random) {
    switch (random.below(6)) {
        case 0: return chosenSingles[random.below(std::size(chosenSingles))];
        case 1:  // powers of two and few-bit values: ties and exact halves
            return (std::uint32_t(random.next()) & 0x80000000u) | (std::uint32_t(1 + random.below(254)) << 23) |
                   (random.below(2) ? 0 : (1u << random.below(23)));
        case 2: return std::uint32_t(random.next()) & 0x807FFFFFu;  // denormals
        case 3:  // the program's magnitudes
            return (std::uint32_t(random.next()) & 0x807FFFFFu) | (std::uint32_t(110 + random.below(40)) << 23);
        default: return std::uint32_t(random.next());
    }
}

// Working values the program can form: loaded singles and results of one or
// two operations on them; for the general forms also any finite value.
WorkingValue randomWorking(Random& random, bool anyValue) {
    WorkingValue loaded = oracle::load(randomSingle(random)).value;
    std::uint32_t b = randomSingle(random);
    switch (random.below(anyValue ? 6 : 5)) {
        case 0: return loaded;
        case 1: return oracle::multiply(loaded, b).value;
        case 2: return oracle::divide(loaded, b).value;
        case 3: return oracle::add(oracle::multiply(loaded, b).value, randomSingle(random)).value;
        case 4: return oracle::subtract(oracle::divide(loaded, b).value, randomSingle(random)).value;
        default: {
            std::uint64_t significand = random.next() | (1ull << 63);
            return makeWorkingValue(std::uint16_t(random.below(0x7FFF) | (random.below(2) << 15)), significand);
        }
    }
}

// The native comparison's answer, as it reads FUCOM's condition codes: C3
// equal (unordered sets C3 too), else C0 less, else greater.
std::uint32_t answerOf(std::uint16_t status) {
    return (status & native::conditionC3) ? 1 : (status & native::conditionC0) ? 0 : 2;
}

// The loaded infinities and NaNs stored back and compared with each other
// and with ordinary singles: the random cases meet them only now and then.
void writeSpecialCases(std::FILE* cases) {
    const std::uint32_t singles[] = {0x7F800000, 0xFF800000, 0x7FC00000, 0xFFC00001, 0x7FA00000,
                                     0x00000000, 0x80000000, 0x3F800000, 0xFF7FFFFF, 0x00000001};
    for (std::uint32_t leftBits : singles) {
        WorkingValue left = oracle::load(leftBits).value;
        Case store{};
        store.operation = Operation::store;
        store.leftSignExponent = left.signExponent;
        store.leftSignificand = left.significand;
        oracle::StoreOutcome stored = oracle::store(left);
        store.resultBits = stored.bits;
        store.status = stored.status;
        writeCase(cases, store);
        for (std::uint32_t rightBits : singles) {
            WorkingValue right = oracle::load(rightBits).value;
            Case compare{};
            compare.operation = Operation::compareValues;
            compare.leftSignExponent = left.signExponent;
            compare.leftSignificand = left.significand;
            compare.rightSignExponent = right.signExponent;
            compare.rightSignificand = right.significand;
            std::uint16_t status = oracle::compareStatus(left, right);
            compare.resultBits = answerOf(status);
            compare.status = status & oracle::statusMask;
            writeCase(cases, compare);
        }
    }
}

Case caseOf(Operation operation, Random& random) {
    Case c{};
    c.operation = operation;
    bool general = operation >= Operation::addValues && operation <= Operation::divideValues;
    WorkingValue left = randomWorking(random, general);
    WorkingValue right = randomWorking(random, general);
    c.right = randomSingle(random);
    c.leftSignExponent = left.signExponent;
    c.leftSignificand = left.significand;
    c.rightSignExponent = right.signExponent;
    c.rightSignificand = right.significand;
    oracle::Outcome out{};
    switch (operation) {
        case Operation::load: out = oracle::load(c.right); break;
        case Operation::store: {
            oracle::StoreOutcome stored = oracle::store(left);
            c.resultBits = stored.bits;
            out.status = stored.status;
            break;
        }
        case Operation::add: out = oracle::add(left, c.right); break;
        case Operation::subtract: out = oracle::subtract(left, c.right); break;
        case Operation::multiply: out = oracle::multiply(left, c.right); break;
        case Operation::divide: out = oracle::divide(left, c.right); break;
        case Operation::addValues: out = oracle::addValues(left, right); break;
        case Operation::subtractValues: out = oracle::subtractValues(left, right); break;
        case Operation::multiplyValues: out = oracle::multiplyValues(left, right); break;
        case Operation::divideValues: out = oracle::divideValues(left, right); break;
        case Operation::squareRoot: out = oracle::squareRoot(left); break;
        case Operation::floorValue: out = oracle::floorValue(left); break;
        case Operation::roundToInt16: {
            oracle::IntegerOutcome integer = oracle::roundToInt16(left);
            c.resultBits = std::uint16_t(integer.integer);
            out.status = integer.status;
            break;
        }
        case Operation::int16ToValue:
            c.right &= 0xFFFF;
            out = oracle::int16ToValue(std::int16_t(c.right));
            break;
        case Operation::compareValues: {
            std::uint16_t status = oracle::compareStatus(left, right);
            c.resultBits = answerOf(status);
            out.status = status & oracle::statusMask;
            break;
        }
        case Operation::sine: {
            // Inside the range the program accepts (|x| < 2^31), around the
            // program's own argument and across the whole range.
            std::uint32_t bits = random.below(2) ? 0x3F05F8A9u - 0x8000 + random.below(0x10000)
                                                 : (std::uint32_t(random.next()) & 0x807FFFFFu) |
                                                       (std::uint32_t(random.below(158)) << 23);
            left = oracle::load(bits).value;
            c.leftSignExponent = left.signExponent;
            c.leftSignificand = left.significand;
            software::statusFlags = 0;
            out.value = software::sine(left);
            out.status = software::statusFlags;
            break;
        }
        case Operation::count: break;
    }
    c.resultSignExponent = out.value.signExponent;
    c.resultSignificand = out.value.significand;
    c.status = out.status;
    return c;
}

// A sum over [0, count) of item(i), split over the machine's cores.
template <class Item>
std::uint64_t sweep(std::uint64_t count, unsigned threads, Item item) {
    std::vector<std::uint64_t> sums(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            oracle::ControlWordScope scope;
            std::uint64_t sum = 0;
            for (std::uint64_t i = t; i < count; i += threads) sum += item(i);
            sums[t] = sum;
        });
    for (std::thread& worker : workers) worker.join();
    std::uint64_t total = 0;
    for (std::uint64_t sum : sums) total += sum;
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: x87_vectors FOLDER [cases per operation]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const unsigned perOperation = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 40000;
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());

    std::FILE* cases = std::fopen((folder + "/operations.bin").c_str(), "wb");
    if (cases == nullptr) {
        std::perror(folder.c_str());
        return 1;
    }
    {
        oracle::ControlWordScope scope;
        Random random{16};
        for (unsigned op = 0; op < unsigned(Operation::count); ++op)
            for (unsigned i = 0; i < perOperation; ++i) {
                Case c = caseOf(Operation(op), random);
                writeCase(cases, c);
            }
        // FSIN itself at the program's argument, stored as the program stores it.
        Case program{};
        program.operation = Operation::store;
        WorkingValue argument = oracle::multiply(oracle::load(0x3E2AAAABu).value, 0x4048F5C3u).value;
        WorkingValue fsin = oracle::sine(argument).value;
        program.leftSignExponent = fsin.signExponent;
        program.leftSignificand = fsin.significand;
        oracle::StoreOutcome stored = oracle::store(fsin);
        program.resultBits = stored.bits;
        program.status = stored.status;
        writeCase(cases, program);
        writeSpecialCases(cases);
    }
    if (std::fclose(cases) != 0) return 1;

    auto loadStoreItem = [](std::uint32_t bits) {
        oracle::Outcome loaded = oracle::load(bits);
        oracle::StoreOutcome stored = oracle::store(loaded.value);
        return vectors::loadStoreItem(bits, loaded.value, loaded.status, stored.bits, stored.status);
    };
    std::uint64_t sample = sweep(vectors::sampledSingles, threads,
                                 [&](std::uint64_t i) { return loadStoreItem(vectors::sampledSingle(i)); });
    // Every single: on demand, as its check is.
    bool all = vectors::longRun();
    std::uint64_t loadStore =
        all ? sweep(1ull << 32, threads, [&](std::uint64_t i) { return loadStoreItem(std::uint32_t(i)); }) : 0;

    selectArithmeticMode(ArithmeticMode::coprocessor);
    const std::uint64_t clock = vectors::clockChecksum();
    const std::uint64_t texts = vectors::textChecksum();
    resetArithmeticUnit();

    std::FILE* sums = std::fopen((folder + "/checksums.txt").c_str(), "w");
    if (sums == nullptr) return 1;
    std::fprintf(sums, "loadStoreSample %016llx\nclock %016llx\ntexts %016llx\n", (unsigned long long)sample,
                 (unsigned long long)clock, (unsigned long long)texts);
    if (all) std::fprintf(sums, "loadStore %016llx\n", (unsigned long long)loadStore);
    if (std::fclose(sums) != 0) return 1;
    std::printf("x87 vectors in %s: %u cases per operation, %d checksums\n", folder.c_str(), perOperation, all ? 4 : 3);
    return 0;
}
