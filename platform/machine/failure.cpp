// SPDX-License-Identifier: MIT
// The one failure path: error number and failing place handed to the hook.
#include "platform/machine/failure.h"

#include <link.h>

#include <cstdio>
#include <cstdlib>

#include <string>

#include "platform/machine/private/machine_state.h"
#include "platform/text/program_texts.h"
#include "platform/text/shift_jis.h"

namespace tarvenox {
namespace {

// Until the full failure report is installed: message and place on standard
// error, exit code 255.
void defaultHook(int errorNumber, std::uint32_t place) {
    char text[10];
    formatFailingPlace(place, text);
    std::fflush(stdout);
    const std::string message = shiftJisToUtf8(failureMessage(errorNumber));
    std::fprintf(stderr, "\n%s\nerror %d at address %s\n", message.c_str(), errorNumber, text);
    std::exit(255);
}

// The executable's load address: where its lowest segment was mapped.
std::uintptr_t executableLoadAddress() {
    static std::uintptr_t address = [] {
        std::uintptr_t found = 0;
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* data) {
                // The first object is the executable itself.
                std::uintptr_t lowest = UINTPTR_MAX;
                for (int i = 0; i < info->dlpi_phnum; ++i)
                    if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < lowest)
                        lowest = info->dlpi_phdr[i].p_vaddr;
                if (lowest == UINTPTR_MAX) lowest = 0;
                *static_cast<std::uintptr_t*>(data) = info->dlpi_addr + lowest;
                return 1;
            },
            &found);
        return found;
    }();
    return address;
}

}  // namespace

std::string failureMessage(int errorNumber) {
    switch (errorNumber) {
        case argumentOutOfRange: return std::string(argumentOutOfRangeText);
        case overflowError: return std::string(overflowText);
        case divisionByZero: return std::string(divisionByZeroText);
        default: return "error " + std::to_string(errorNumber);
    }
}

FailureHook setFailureHook(FailureHook hook) {
    FailureHook previous = machineState.hooks.failure;
    machineState.hooks.failure = hook;
    return previous;
}

std::uint32_t failingPlace(const void* returnAddress) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(returnAddress) - executableLoadAddress());
}

void formatFailingPlace(std::uint32_t place, char out[10]) {
    std::snprintf(out, 10, "%04X:%04X", unsigned(place >> 16), unsigned(place & 0xFFFF));
}

void raiseError(int errorNumber, const void* returnAddress) {
    std::uint32_t place = failingPlace(returnAddress);
    (machineState.hooks.failure ? machineState.hooks.failure : defaultHook)(errorNumber, place);
    // A hook that returns has broken its contract; end as the default would.
    std::exit(255);
}

}  // namespace tarvenox
