// SPDX-License-Identifier: MIT
// Calls the program makes that Emscripten's C library declares but does not
// have. None of them has a meaning in a page: there is no loaded object to
// list (failure places are then counted from 0, the start of the module), no
// block reservation, and no timer to set or delete (the page's frames come
// from the yields, not a frame clock).
#include <errno.h>
#include <link.h>
#include <sys/types.h>
#include <time.h>

extern "C" {

int dl_iterate_phdr(int (*)(struct dl_phdr_info*, size_t, void*), void*) { return 0; }

int fallocate(int, int, off_t, off_t) {
    errno = EOPNOTSUPP;
    return -1;
}

int timer_delete(timer_t) {
    errno = EINVAL;
    return -1;
}

int timer_settime(timer_t, int, const struct itimerspec*, struct itimerspec*) {
    errno = EINVAL;
    return -1;
}
}
