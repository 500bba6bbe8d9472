// SPDX-License-Identifier: MIT
// The rare ends of rounding (overflow, results below the normal range) and
// the NaN rules shared by all operations of the software unit.
#include "platform/arith/software_unit.h"

namespace tarvenox::software::format {

WorkingValue roundPackOutside(bool sign, int exponent, std::uint64_t significand, std::uint64_t extra) {
    if (exponent >= specialExponent) {
        statusFlags |= overflowFlag | precisionFlag;
        return infinityValue(sign);
    }
    // Tiny is judged after rounding with an unbounded exponent: only the
    // largest significand just below the normal range escapes by rounding up.
    bool roundsIntoNormal = exponent == 0 && significand == ~0ull && extra >= halfUnit;
    bool tiny = !roundsIntoNormal;
    int shift = 1 - exponent;
    std::uint64_t kept;
    std::uint64_t lost;
    if (shift < 64) {
        kept = significand >> shift;
        lost = (significand << (64 - shift)) | (extra >> shift) | ((extra << (64 - shift)) != 0);
    } else if (shift == 64) {
        kept = 0;
        lost = significand | (extra != 0);
    } else if (shift < 128) {
        kept = 0;
        lost = (significand >> (shift - 64)) | (((significand << (128 - shift)) | extra) != 0);
    } else {
        kept = 0;
        lost = 1;
    }
    if (lost != 0) {
        statusFlags |= precisionFlag;
        if (tiny) statusFlags |= underflowFlag;
        if (lost > halfUnit || (lost == halfUnit && (kept & 1))) ++kept;
    }
    // A carry into the leading bit makes the smallest normal value.
    return pack(sign, (kept & leadingBit) ? 1 : 0, kept);
}

WorkingValue propagateNaN(WorkingValue value) {
    if (isSignalingNaN(value)) statusFlags |= invalidFlag;
    value.significand |= quietBit;
    return value;
}

WorkingValue propagateNaN(WorkingValue left, WorkingValue right) {
    bool leftNaN = isNaN(left);
    bool rightNaN = isNaN(right);
    if (isSignalingNaN(left) || isSignalingNaN(right)) statusFlags |= invalidFlag;
    WorkingValue chosen;
    if (leftNaN && rightNaN) {
        std::uint64_t a = left.significand;
        std::uint64_t b = right.significand;
        chosen = a > b ? left : b > a ? right : (signOf(left) ? right : left);
    } else {
        chosen = leftNaN ? left : right;
    }
    chosen.significand |= quietBit;
    return chosen;
}

}  // namespace tarvenox::software::format
