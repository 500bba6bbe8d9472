// SPDX-License-Identifier: MIT
#include "measurement/measurement_variables.h"

namespace tarvenox {

// Storage shared by the stages of a run: set-up writes the counter and references, stopping the
// clock derives the elapsed time and margin, and the evaluation derives percentages and bar ends
// from them.
Single testCounter;
Single startTime;
Single endTime;
Single elapsedSeconds;
Single marginSeconds;
Single trigonometricReferenceSeconds;
Single squareRootReferenceSeconds;
Single sineFactor;
Single sineResult;
Single squareRootResult;

Single ratioPercent;
Single shownPercent;
Single barLength;
Single barEnd;

const Single zeroValue = singleFromBits(0x00000000);
const Single oneValue = singleFromFloat(1.0f);
const Single fiveValue = singleFromFloat(5.0f);
const Single hundredValue = singleFromFloat(100.0f);
// This is 3.14, not the single nearest to pi; a closer value would change what is computed from
// it.
const Single piValue = singleFromBits(0x4048F5C3);
const Single sixthValue = singleFromBits(0x3E2AAAAB);
const Single rootArgumentValue = singleFromBits(0x355C1DF8);
const Single lastCountValue = singleFromFloat(30000.0f);
const Single referenceValue = singleFromFloat(22.0f);
const Single barLimitValue = singleFromFloat(600.0f);
const Single minimumBarEndValue = singleFromFloat(105.0f);
// Each band is 20 pixels high: the tops are 200, 250 and 300.
const Single referenceBandBottom = singleFromFloat(220.0f);
const Single trigonometricBandBottom = singleFromFloat(270.0f);
const Single squareRootBandBottom = singleFromFloat(320.0f);

}  // namespace tarvenox
