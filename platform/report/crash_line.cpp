// SPDX-License-Identifier: MIT
#include "platform/report/crash_line.h"

#include <charconv>
#include <cstring>

#include "platform/arith/single.h"

namespace tarvenox {
namespace {

// Appends to a fixed buffer; once it is full, nothing more (and fits is false).
struct Out {
    char* at;
    char* end;
    bool fits = true;

    void text(const char* s) { bytes(s, std::strlen(s)); }
    // A piece goes in whole or not at all, and fits stays false afterwards, so a later, shorter
    // piece cannot land behind a gap.
    void bytes(const char* s, std::size_t n) {
        if (!fits || static_cast<std::size_t>(end - at) < n) {
            fits = false;
            return;
        }
        std::memcpy(at, s, n);
        at += n;
    }
    template <typename Number>
    void number(Number value) {
        // to_chars needs neither heap nor locale and stays below end. On failure at does not move.
        const std::to_chars_result made = std::to_chars(at, end, value);
        if (made.ec != std::errc{}) fits = false;
        else at = made.ptr;
    }
    // Zero-padded to width digits.
    void padded(long value, int width) {
        // Digits come out lowest first and are then sent backwards: 7 at width 2 is stored as "7",
        // "0" and written as "07".
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0 && n < 20);
        while (n < width) digits[n++] = '0';
        while (n > 0) bytes(&digits[--n], 1);
    }
};

// Days since 1970-01-01 as a civil date (proleptic Gregorian).
[[maybe_unused]] void civilFromDays(long long days, long& year, int& month, int& day) {
    // Counts from 0000-03-01, so a leap day is the last day of its year. Day 0 becomes 719468: era
    // 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months run from March as 0, five of them taking 153 days. Day 306 gives 10, hence January 1,
    // and the year goes up by one to 1970.
    const long long shifted = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    year = static_cast<long>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

// The fields up to loopNanoseconds repeat the names and order of reportLine by hand, so a change
// there has to be made here too.
std::size_t makeLineAfterCrash(const HeldReport& held, const LineContext& context, char* out, std::size_t size) {
#if defined(__cpp_lib_to_chars)
    Out o{out, out + size};
    const TestReport& r = held.report;
    // The stored offset replaces localtime_r, which is not async-signal-safe.
    const long long local = static_cast<long long>(held.when.tv_sec) + context.utcOffsetSeconds;
    long long days = local / 86400, seconds = local % 86400;
    // Division rounds toward zero, so a moment before 1970 leaves a negative rest: -1 becomes day
    // -1, second 86399.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    long year;
    int month, day;
    civilFromDays(days, year, month, day);
    o.text("{\"time\":\"");
    o.padded(year, 4);
    o.text("-");
    o.padded(month, 2);
    o.text("-");
    o.padded(day, 2);
    o.text("T");
    o.padded(static_cast<long>(seconds / 3600), 2);
    o.text(":");
    o.padded(static_cast<long>(seconds / 60 % 60), 2);
    o.text(":");
    o.padded(static_cast<long>(seconds % 60), 2);
    o.text(".");
    // Whole hundredths, cut and not rounded, as in localTimeText.
    o.padded(held.when.tv_nsec / 10000000L, 2);
    o.text("\",\"mode\":\"");
    o.text(context.mode);
    o.text("\",\"unitClass\":");
    o.number(context.unitClass);
    o.text(",\"test\":\"");
    o.text(r.test == TestKind::sine ? "sine" : "squareRoot");
    o.text("\",\"elapsedSeconds\":");
    // Passed as a float: widened to double, 0.1f would come out as 0.10000000149011612.
    o.number(floatOf(r.elapsedSeconds));
    o.text(",\"shownPercent\":");
    o.number(floatOf(r.shownPercent));
    o.text(",\"marginSeconds\":");
    o.number(floatOf(r.marginSeconds));
    // Each later name starts with the quote that closes the text before it; the last text is
    // closed with the result field.
    const char* names[3] = {",\"shown\":{\"elapsedSeconds\":\"", "\",\"shownPercent\":\"", "\",\"marginSeconds\":\""};
    for (int i = 0; i < 3; ++i) {
        o.text(names[i]);
        o.text(held.shown[i]);
    }
    // The index serves both caseNames and context.closingTexts, so the two must keep the same
    // order.
    const int which = r.resultCase == ResultCase::faster ? 0 : r.resultCase == ResultCase::slower ? 1 : 2;
    const char* caseNames[3] = {"faster", "slower", "equal"};
    o.text("\"},\"result\":\"");
    o.text(caseNames[which]);
    o.text("\",\"closingText\":\"");
    // Copied without JSON escaping, so the text must hold no quote or backslash.
    o.text(context.closingTexts[which]);
    o.text("\",\"passes\":");
    o.number(r.passes);
    o.text(",\"nanoseconds\":");
    o.number(static_cast<long long>(r.spanNanoseconds));
    o.text(",\"nanosecondsPerPass\":");
    const double perPass = r.passes > 0 ? static_cast<double>(r.spanNanoseconds) / r.passes : 0.0;
    // Fixed with three decimals to match the "%.3f" in reportLine; no passes gives 0.000.
    const std::to_chars_result made = std::to_chars(o.at, o.end, perPass, std::chars_format::fixed, 3);
    if (made.ec != std::errc{}) o.fits = false;
    else o.at = made.ptr;
    o.text(",\"loopNanoseconds\":");
    o.number(static_cast<long long>(r.loopNanoseconds));
    o.text("}\n");
    // On 0, part of a line may remain in out; writeReportAfterCrash does not advance, so the next
    // line overwrites it.
    return o.fits ? static_cast<std::size_t>(o.at - out) : 0;
#else
    (void)held;
    (void)context;
    (void)out;
    (void)size;
    return 0;
#endif
}

}  // namespace tarvenox
