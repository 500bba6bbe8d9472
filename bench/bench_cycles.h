// SPDX-License-Identifier: MIT
#pragma once
// Processor cycles for the benchmarks: the core's own cycle counter (user
// mode only) through perf events, so that a figure does not move with the
// clock rate of a loaded machine. Where perf events are refused, cycles()
// gives 0 and the benchmarks print nanoseconds only.
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace tarvenox::bench {

class CycleCounter {
public:
    CycleCounter() {
        perf_event_attr attributes;
        std::memset(&attributes, 0, sizeof attributes);
        attributes.type = PERF_TYPE_HARDWARE;
        attributes.size = sizeof attributes;
        attributes.config = PERF_COUNT_HW_CPU_CYCLES;
        attributes.exclude_kernel = 1;
        attributes.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
    }
    ~CycleCounter() {
        if (fd_ >= 0) close(fd_);
    }
    CycleCounter(const CycleCounter&) = delete;
    CycleCounter& operator=(const CycleCounter&) = delete;

    bool available() const { return fd_ >= 0; }

    // Cycles of this thread in user mode so far; 0 without a counter.
    std::uint64_t cycles() const {
        std::uint64_t count = 0;
        if (fd_ < 0 || read(fd_, &count, sizeof count) != sizeof count) return 0;
        return count;
    }

private:
    int fd_ = -1;
};

// One counter for the whole benchmark process.
inline CycleCounter& cycleCounter() {
    static CycleCounter counter;
    return counter;
}

}  // namespace tarvenox::bench
