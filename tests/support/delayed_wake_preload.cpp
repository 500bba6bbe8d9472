// SPDX-License-Identifier: MIT
// Loaded into the program with LD_PRELOAD by the window tests: every X
// SendEvent request that carries a ClientMessage (how a wake-up reaches a
// thread asleep on another connection of the same program) is held back
// before it is written to the server, while the writer goes on. X orders no
// requests across connections, so a window destroyed on its own connection
// meanwhile reaches the server first: the shutdown race made certain instead
// of rare.
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr std::uint8_t sendEventRequest = 25;
constexpr std::uint8_t clientMessageEvent = 33;
constexpr long heldBackNs = 300'000'000;

// True when the bytes, read as a run of X requests from the first, hold a
// SendEvent with a ClientMessage.
bool holdsWakeUp(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 0;
    while (at + 4 <= bytes.size()) {
        std::size_t length = 4u * (bytes[at + 2] | bytes[at + 3] << 8);
        if (length == 0 && at + 8 <= bytes.size())  // a big request: the length follows
            length = 4u * (bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | std::uint32_t(bytes[at + 7]) << 24);
        if (length == 0) return false;
        if (bytes[at] == sendEventRequest && at + 13 <= bytes.size() && (bytes[at + 12] & 0x7F) == clientMessageEvent)
            return true;
        at += length;
    }
    return false;
}

// The bytes of one held write, and whether one is held, per connection.
std::mutex lock;
std::condition_variable flushed;
std::map<int, bool> holding;

// A held write goes out after the delay, on a thread of its own; the writer
// carries on as if it had gone. Later writes on that connection wait for it,
// so the connection's own order stays as it was.
void holdBack(int fd, std::vector<std::uint8_t> bytes, ssize_t (*write)(int, const iovec*, int)) {
    holding[fd] = true;
    std::thread([fd, bytes = std::move(bytes), write] {
        std::this_thread::sleep_for(std::chrono::nanoseconds(heldBackNs));
        std::lock_guard held(lock);
        std::size_t done = 0;
        while (done < bytes.size()) {
            iovec part{const_cast<std::uint8_t*>(bytes.data()) + done, bytes.size() - done};
            const ssize_t n = write(fd, &part, 1);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        holding[fd] = false;
        flushed.notify_all();
    }).detach();
}

std::vector<std::uint8_t> joined(const iovec* parts, int count) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        const auto* base = static_cast<const std::uint8_t*>(parts[i].iov_base);
        bytes.insert(bytes.end(), base, base + parts[i].iov_len);
    }
    return bytes;
}

using RealWritev = ssize_t (*)(int, const iovec*, int);

RealWritev realWritev() {
    static const auto real = reinterpret_cast<RealWritev>(dlsym(RTLD_NEXT, "writev"));
    return real;
}

}  // namespace

extern "C" ssize_t writev(int fd, const iovec* parts, int count) {
    std::unique_lock held(lock);
    flushed.wait(held, [&] { return !holding[fd]; });
    std::vector<std::uint8_t> bytes = joined(parts, count);
    if (holdsWakeUp(bytes)) {
        const auto length = static_cast<ssize_t>(bytes.size());
        holdBack(fd, std::move(bytes), realWritev());
        return length;
    }
    held.unlock();
    return realWritev()(fd, parts, count);
}

extern "C" ssize_t sendmsg(int fd, const msghdr* message, int flags) {
    using Real = ssize_t (*)(int, const msghdr*, int);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "sendmsg"));
    {
        // Descriptors passed along cannot be held back; the order still holds.
        std::unique_lock held(lock);
        flushed.wait(held, [&] { return !holding[fd]; });
    }
    return real(fd, message, flags);
}
