// SPDX-License-Identifier: MIT
#pragma once
// The measurement's variables and constants. All are singles, live for the
// whole program and keep their values between runs.
#include "platform/arith/single.h"

namespace tarvenox {

// Test variables.
extern Single testCounter;
extern Single startTime;
extern Single endTime;
extern Single elapsedSeconds;
extern Single marginSeconds;
extern Single trigonometricReferenceSeconds;
extern Single squareRootReferenceSeconds;
extern Single sineFactor;
// Where each pass stores its function's value; nothing reads them.
extern Single sineResult;
extern Single squareRootResult;

// Evaluation.
extern Single ratioPercent;
extern Single shownPercent;
extern Single barLength;
extern Single barEnd;

// Constants.
extern const Single zeroValue;
extern const Single oneValue;
extern const Single fiveValue;
extern const Single hundredValue;
extern const Single piValue;            // 3.14
extern const Single sixthValue;         // 0.16666667
extern const Single rootArgumentValue;  // 8.2E-07
extern const Single lastCountValue;     // 30000
extern const Single referenceValue;     // 22
extern const Single barLimitValue;      // 600
extern const Single minimumBarEndValue; // 105
extern const Single referenceBandBottom;
extern const Single trigonometricBandBottom;
extern const Single squareRootBandBottom;

}  // namespace tarvenox
