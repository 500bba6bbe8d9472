// SPDX-License-Identifier: MIT
#pragma once
// The one median of the benchmarks and the tests.
#include <algorithm>
#include <vector>

namespace e2e {

// The middle value, or the mean of the two middle ones; 0 of none.
inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace e2e
