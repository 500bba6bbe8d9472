// SPDX-License-Identifier: MIT
// Turns a texts file written in UTF-8 into the same C++ with every non-ASCII
// character as octal escapes of its CP932 bytes, through iconv, so that every
// compiler (g++, clang, Emscripten) builds the same Shift-JIS texts. Octal
// escapes are used because they end after three digits: a trail byte of 0x5C
// or a following hex digit can never be misread. Run at build time.
//   make_shift_jis_texts INPUT.cpp OUTPUT.cpp
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// The CP932 bytes of one run of non-ASCII UTF-8; false when a character has none.
bool toShiftJis(iconv_t converter, const std::string& utf8, std::string& out) {
    char buffer[256];
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char* outPlace = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(converter, &in, &inLeft, &outPlace, &outLeft);
        out.append(buffer, outPlace);
        if (done == static_cast<std::size_t>(-1) && outPlace == buffer) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_shift_jis_texts INPUT.cpp OUTPUT.cpp\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "make_shift_jis_texts: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        std::cerr << "make_shift_jis_texts: iconv has no CP932\n";
        return 1;
    }
    std::ostringstream out;
    out << "// Generated from " << argv[1] << " by make_shift_jis_texts: do not edit.\n";
    for (std::size_t i = 0; i < source.size();) {
        if (static_cast<unsigned char>(source[i]) < 0x80) {
            out << source[i++];
            continue;
        }
        std::size_t end = i;
        while (end < source.size() && static_cast<unsigned char>(source[end]) >= 0x80) ++end;
        std::string bytes;
        if (!toShiftJis(converter, source.substr(i, end - i), bytes)) {
            std::cerr << "make_shift_jis_texts: " << argv[1] << ": a character at byte " << i
                      << " has no Shift-JIS form\n";
            return 1;
        }
        for (unsigned char b : bytes) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", b);
            out << escape;
        }
        i = end;
    }
    iconv_close(converter);
    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    if (!file) {
        std::cerr << "make_shift_jis_texts: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
