// Addition and subtraction: the smaller operand is aligned in a two-word
// window below the larger one; the bits shifted out beyond it only matter as
// a sticky bit for the one rounding at the 64th bit.
#include <utility>

#include "platform/arith/software_format.h"

namespace tarvenox::software {

using namespace format;

namespace format {

WorkingValue addCore(bool leftSign, int leftExponent, std::uint64_t left, bool rightSign, int rightExponent,
                     std::uint64_t right) {
    if (leftExponent < rightExponent || (leftExponent == rightExponent && left < right)) {
        std::swap(leftSign, rightSign);
        std::swap(leftExponent, rightExponent);
        std::swap(left, right);
    }
    // The smaller operand aligned to the larger one's last bit: a whole word
    // above it (high) and one below (low). Beyond 64 bits of gap the bits
    // shifted out of low are kept as a sticky bit.
    unsigned gap = unsigned(leftExponent - rightExponent);
    std::uint64_t high;
    std::uint64_t low;
    if (gap < 64) [[likely]] {
        high = right >> gap;
        low = (right << (63 - gap)) << 1;
    } else if (gap < 128) {
        high = 0;
        low = (right >> (gap - 64)) | (((right << (127 - gap)) << 1) != 0);
    } else {
        high = 0;
        low = 1;
    }
    if (leftSign == rightSign) {
        std::uint64_t sum = left + high;
        if (sum < left) {  // a carry out of the significand
            std::uint64_t extra = (low >> 1) | (sum << 63) | (low & 1);
            return roundPack(leftSign, leftExponent + 1, (sum >> 1) | leadingBit, extra);
        }
        return roundPack(leftSign, leftExponent, sum, low);
    }
    std::uint64_t differenceLow = 0 - low;
    std::uint64_t differenceHigh = left - high - (low != 0);
    if (differenceHigh & leadingBit) [[likely]]
        return roundPack(leftSign, leftExponent, differenceHigh, differenceLow);
    if ((differenceHigh | differenceLow) == 0) return zeroValue(false);  // exact cancellation is +0
    u128 difference = (u128(differenceHigh) << 64) | differenceLow;
    int leading = differenceHigh != 0 ? __builtin_clzll(differenceHigh) : 64 + __builtin_clzll(differenceLow);
    difference <<= leading;
    return roundPack(leftSign, leftExponent - leading, std::uint64_t(difference >> 64), std::uint64_t(difference));
}

}  // namespace format

namespace {

// Zeros, denormals, infinities and NaNs. The right operand's sign is
// already the one to add.
WorkingValue addSpecial(WorkingValue left, WorkingValue right) {
    if (isNaN(left) || isNaN(right)) return propagateNaN(left, right);
    if (isInfinity(left) || isInfinity(right)) {
        if (isInfinity(left) && isInfinity(right) && signOf(left) != signOf(right)) {
            statusFlags |= invalidFlag;
            return defaultNaN();
        }
        if (!isZero(left) && biasedExponentOf(left) == 0) statusFlags |= denormalFlag;
        if (!isZero(right) && biasedExponentOf(right) == 0) statusFlags |= denormalFlag;
        return isInfinity(left) ? left : right;
    }
    bool leftZero = isZero(left);
    bool rightZero = isZero(right);
    if (!leftZero && biasedExponentOf(left) == 0) statusFlags |= denormalFlag;
    if (!rightZero && biasedExponentOf(right) == 0) statusFlags |= denormalFlag;
    if (leftZero && rightZero) return zeroValue(signOf(left) && signOf(right));
    if (leftZero) return right;
    if (rightZero) return left;
    Unpacked a = biasedExponentOf(left) == 0 ? unpackDenormal(left)
                                             : Unpacked{signOf(left), biasedExponentOf(left), left.significand};
    Unpacked b = biasedExponentOf(right) == 0 ? unpackDenormal(right)
                                              : Unpacked{signOf(right), biasedExponentOf(right), right.significand};
    return addCore(a.sign, a.exponent, a.significand, b.sign, b.exponent, b.significand);
}

inline bool ordinary(WorkingValue v) {
    unsigned e = biasedExponentOf(v);
    return e != 0 && e != unsigned(specialExponent);
}

inline WorkingValue addValuesSigned(WorkingValue left, WorkingValue right) {
    if (ordinary(left) && ordinary(right)) [[likely]]
        return addCore(signOf(left), biasedExponentOf(left), left.significand, signOf(right),
                       biasedExponentOf(right), right.significand);
    return addSpecial(left, right);
}

inline WorkingValue negated(WorkingValue v) {
    if (!isNaN(v)) v.signExponent ^= 0x8000;
    return v;
}

inline WorkingValue addSingleSigned(WorkingValue left, std::uint32_t bits) {
    if (!ordinary(left) || isSpecialOrTinySingle(bits)) [[unlikely]]
        return addSpecial(left, singleOperand(bits, left));
    SingleFields b = normalSingleFields(bits);
    return addCore(signOf(left), biasedExponentOf(left), left.significand, b.sign, b.exponent, b.significand);
}

}  // namespace

WorkingValue addValues(WorkingValue left, WorkingValue right) { return addValuesSigned(left, right); }
WorkingValue subtractValues(WorkingValue left, WorkingValue right) { return addValuesSigned(left, negated(right)); }

WorkingValue add(WorkingValue left, Single right) { return addSingleSigned(left, right.bits); }
WorkingValue subtract(WorkingValue left, Single right) {
    std::uint32_t bits = right.bits;
    if (((bits >> 23) & 0xFF) != 0xFF || (bits & 0x7FFFFF) == 0) bits ^= 0x80000000u;
    return addSingleSigned(left, bits);
}

}  // namespace tarvenox::software
