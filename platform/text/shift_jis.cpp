// SPDX-License-Identifier: MIT
#include "platform/text/shift_jis.h"

#include <iconv.h>

#include <cstring>

namespace tarvenox {
namespace {

// One converter each way, opened on first use and kept for the program's life.
// A C library without CP932 (the page's, musl) has plain Shift-JIS, which
// holds every character of JIS X 0208 the same way.
iconv_t converter(bool toShiftJis) {
    // CP932 goes first because it also holds characters outside JIS X 0208, such as the circled
    // digits.
    for (const char* name : {"CP932", "SHIFT_JIS"}) {
        iconv_t cd = toShiftJis ? iconv_open(name, "UTF-8") : iconv_open("UTF-8", name);
        if (cd != reinterpret_cast<iconv_t>(-1)) return cd;
    }
    return reinterpret_cast<iconv_t>(-1);
}

iconv_t toUtf8() {
    // A failed opening is kept as well and not tried again; convertOne then refuses every
    // character.
    static iconv_t cd = converter(false);
    return cd;
}

iconv_t fromUtf8() {
    static iconv_t cd = converter(true);
    return cd;
}

// Converts one complete character; false when it has no form in the target.
bool convertOne(iconv_t cd, const char* in, std::size_t inLength, std::string& out) {
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char buffer[16];
    char* inPtr = const_cast<char*>(in);
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    // Puts the shared descriptor back in its initial state, so that an earlier failed character
    // cannot affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const std::size_t irreversible = iconv(cd, &inPtr, &inLength, &outPtr, &outLeft);
    // Input left over counts as a failure too. Nothing has been added to out by then, so the
    // caller can put its own replacement there.
    if (irreversible == static_cast<std::size_t>(-1) || inLength != 0) return false;
    // musl (the page's C library) writes '*' for a character it cannot
    // convert and counts it as irreversible, where glibc fails.
    if (irreversible > 0 && outPtr - buffer == 1 && buffer[0] == '*') return false;
    out.append(buffer, outPtr);
    return true;
}

// Encodes without iconv, so half-width katakana and U+FFFD come out even when no converter could
// be opened. U+FFFD takes the three-byte branch: EF BF BD.
void appendCodePoint(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

constexpr std::uint32_t replacementCharacter = 0xFFFD;

// Length of the well-formed UTF-8 sequence at s (0 when it is not one).
std::size_t utf8SequenceLength(std::string_view s) {
    // s must not be empty; convertFromUtf8 calls this only while bytes remain.
    const auto b0 = static_cast<std::uint8_t>(s[0]);
    std::size_t length;
    std::uint32_t minimum;
    if (b0 < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, and F5 and up would pass U+10FFFF, so no branch
    // takes them.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    // The mask drops the length marker: for three bytes 0x3F >> 2 is 0x0F, so E3 81 82 gives 3,
    // then 0xC1, then 0x3042.
    std::uint32_t cp = b0 & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<std::uint8_t>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum catches overlong forms: E0 80 80 has the right byte pattern but gives 0, below
    // 0x800.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string shiftJisToUtf8(std::string_view shiftJis) {
    std::string out;
    out.reserve(shiftJis.size() * 2);
    for (std::size_t i = 0; i < shiftJis.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(shiftJis[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else if (b >= 0xA1 && b <= 0xDF) {
            // Both sets run in the same order, so 0xB1 becomes U+FF71.
            appendCodePoint(out, 0xFF61 + (b - 0xA1));  // half-width katakana
        } else if (isLeadByte(b) && i + 1 < shiftJis.size()) {
            if (!convertOne(toUtf8(), shiftJis.data() + i, 2, out)) appendCodePoint(out, replacementCharacter);
            // The trail byte is used up even when the pair has no mapping, so one bad pair gives
            // one U+FFFD and its trail is not read as a character.
            ++i;
        } else {
            // Reached by a lead byte with nothing after it, and by 0x80, 0xA0 and 0xFD to 0xFF.
            appendCodePoint(out, replacementCharacter);
        }
    }
    return out;
}

std::string cellCharacterToUtf8(std::uint16_t code) {
    if (code == 0x5C) return "\u00A5";
    if (code == 0x7E) return "\u203E";
    if (code < 0x20 || code == 0x7F) return " ";
    char bytes[2];
    std::size_t length = 0;
    // 0x82A0 becomes the bytes 82 A0; a code up to 0xFF stays one byte.
    if (code > 0xFF) bytes[length++] = static_cast<char>(code >> 8);
    bytes[length++] = static_cast<char>(code & 0xFF);
    return shiftJisToUtf8(std::string_view(bytes, length));
}

namespace {

std::string convertFromUtf8(std::string_view utf8, bool keepInvalid, char unconvertible) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t length = utf8SequenceLength(utf8.substr(i));
        if (length == 0) {
            if (keepInvalid) out.push_back(utf8[i]);
            // Steps over one byte only, so a valid character right behind a broken one is still
            // found: in E3 41 the 41 is read as A.
            ++i;
            continue;
        }
        if (length == 1) {
            out.push_back(utf8[i]);
        } else if (!convertOne(fromUtf8(), utf8.data() + i, length, out) && unconvertible != '\0') {
            out.push_back(unconvertible);
        }
        i += length;
    }
    return out;
}

}  // namespace

std::string utf8ToShiftJis(std::string_view utf8, bool keepInvalid) { return convertFromUtf8(utf8, keepInvalid, '\0'); }

std::string utf8ToShiftJisInPlace(std::string_view utf8) { return convertFromUtf8(utf8, true, unconvertibleByte); }

}  // namespace tarvenox
