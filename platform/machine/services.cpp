// SPDX-License-Identifier: MIT
#include "platform/machine/services.h"

#include <array>
#include <cstdlib>

#include "platform/machine/private/machine_state.h"

namespace tarvenox {
namespace {

struct Resets {
    std::array<ServiceReset, 16> list{};
    int count = 0;
};

// Made on first use: rooms register during static initialisation, in any order.
Resets& resets() {
    static Resets made;
    return made;
}

}  // namespace

bool addServiceReset(ServiceReset reset) {
    Resets& all = resets();
    if (all.count == static_cast<int>(all.list.size())) std::abort();
    all.list[all.count++] = reset;
    return true;
}

void resetServices() {
    resetMachine();
    const Resets& all = resets();
    for (int i = 0; i < all.count; ++i) all.list[i]();
}

}  // namespace tarvenox
