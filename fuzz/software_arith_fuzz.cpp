// SPDX-License-Identifier: MIT
// The software unit against the x87 itself, on chains of operations the
// program can form: a loaded single, then operations with further singles.
// Every step must give the same bits and the same status flags.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/arith/software_unit.h"
#include "../tests/support/software_x87_oracle.h"

using namespace tarvenox;

namespace {

// Runs the same chain of operations on the software unit and on the oracle, and aborts at the
// first difference in bits or status flags. The first four input bytes give the starting single;
// each later step takes an opcode byte and an operand, and a finite arithmetic result becomes the
// left operand of the next step. The software unit reports its flags in one shared variable, so it
// is cleared before an operation and compared before the next one.
void mustAgree(WorkingValue software, std::uint16_t softwareStatus, const oracle::Outcome& native) {
    if (!sameBits(software, native.value) || softwareStatus != native.status) std::abort();
}

// Advances the caller's data and size together. When fewer than four bytes are left the missing
// high ones stay zero, so a tail of 0x12 0x34 gives 0x00003412 on the little-endian x86.
std::uint32_t takeSingle(const std::uint8_t*& data, std::size_t& size) {
    std::uint32_t bits = 0;
    const std::size_t n = size < 4 ? size : 4;
    std::memcpy(&bits, data, n);
    data += n;
    size -= n;
    return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    oracle::ControlWordScope scope;
    std::uint32_t first = takeSingle(data, size);
    software::statusFlags = 0;
    WorkingValue value = software::load(singleFromBits(first));
    mustAgree(value, software::statusFlags, oracle::load(first));
    while (size >= 1) {
        const std::uint8_t op = *data++;
        --size;
        // Taken even for the operations that ignore it, so a step uses five bytes whatever its
        // opcode, while the input lasts.
        const std::uint32_t right = takeSingle(data, size);
        const Single single = singleFromBits(right);
        software::statusFlags = 0;
        WorkingValue result;
        oracle::Outcome native;
        switch (op % 8) {
            case 0: result = software::add(value, single); native = oracle::add(value, right); break;
            case 1: result = software::subtract(value, single); native = oracle::subtract(value, right); break;
            case 2: result = software::multiply(value, single); native = oracle::multiply(value, right); break;
            case 3: result = software::divide(value, single); native = oracle::divide(value, right); break;
            case 4: result = software::squareRoot(value); native = oracle::squareRoot(value); break;
            case 5: result = software::floorValue(value); native = oracle::floorValue(value); break;
            // Narrowing and reloading carries the rounded single into the next step. The store's
            // bits and flags are compared here, because the reload replaces both.
            case 6: {
                const Single stored = software::store(value);
                const oracle::StoreOutcome nativeStore = oracle::store(value);
                if (stored.bits != nativeStore.bits || software::statusFlags != nativeStore.status) std::abort();
                result = software::load(stored);
                native = oracle::load(nativeStore.bits);
                software::statusFlags = native.status;  // the reload raises nothing new
                break;
            }
            default: {
                const std::int16_t integer = software::roundToInt16(value);
                const oracle::IntegerOutcome nativeInteger = oracle::roundToInt16(value);
                if (integer != nativeInteger.integer || software::statusFlags != nativeInteger.status) std::abort();
                // An integer is no working value, so the chain goes on with the same left operand.
                continue;
            }
        }
        mustAgree(result, software::statusFlags, native);
        // Go on from finite results only: the program never holds anything else.
        if ((result.signExponent & 0x7FFF) != 0x7FFF) value = result;
    }
    return 0;
}
