// SPDX-License-Identifier: MIT
// Builds the character generator's table from a Unifont .hex file: one glyph
// per single-width byte and per double-width Shift-JIS code, looked up through
// iconv's CP932. Run at build time; the program reads no font at run time.
#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

struct HexGlyph {
    int width;
    std::array<std::uint16_t, 16> rows;  // bit 15 is the leftmost dot
};

std::map<std::uint32_t, HexGlyph> readHex(const char* path) {
    std::map<std::uint32_t, HexGlyph> glyphs;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::uint32_t codePoint = std::stoul(line.substr(0, colon), nullptr, 16);
        const std::string bits = line.substr(colon + 1);
        HexGlyph glyph{};
        if (bits.size() == 32) {
            glyph.width = 8;
            for (int r = 0; r < 16; ++r)
                glyph.rows[r] = static_cast<std::uint16_t>(std::stoul(bits.substr(r * 2, 2), nullptr, 16) << 8);
        } else if (bits.size() == 64) {
            glyph.width = 16;
            for (int r = 0; r < 16; ++r)
                glyph.rows[r] = static_cast<std::uint16_t>(std::stoul(bits.substr(r * 4, 4), nullptr, 16));
        } else {
            continue;
        }
        glyphs[codePoint] = glyph;
    }
    return glyphs;
}

// The Unicode code point of one CP932 character; 0 when it has none.
std::uint32_t toCodePoint(iconv_t cd, const unsigned char* bytes, std::size_t length) {
    char in[2] = {static_cast<char>(bytes[0]), static_cast<char>(length > 1 ? bytes[1] : 0)};
    unsigned char out[16];
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = length, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return 0;
    if (sizeof out - outLeft != 4) return 0;  // one code point only
    return out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24;
}

constexpr std::array<std::uint16_t, 16> narrowBox = {0,      0,      0x7E00, 0x4200, 0x4200, 0x4200, 0x4200, 0x4200,
                                                     0x4200, 0x4200, 0x4200, 0x4200, 0x4200, 0x7E00, 0,      0};
constexpr std::array<std::uint16_t, 16> wideBox = {0,      0,      0x7FFE, 0x4002, 0x4002, 0x4002, 0x4002, 0x4002,
                                                   0x4002, 0x4002, 0x4002, 0x4002, 0x4002, 0x7FFE, 0,      0};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_glyph_table unifont.hex output.cpp\n";
        return 2;
    }
    const auto font = readHex(argv[1]);
    if (font.empty()) {
        std::cerr << "make_glyph_table: no glyphs in " << argv[1] << "\n";
        return 1;
    }
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::cerr << "make_glyph_table: iconv has no CP932\n";
        return 1;
    }

    std::vector<std::array<std::uint16_t, 16>> rows = {narrowBox, wideBox};
    std::array<std::uint16_t, 256> singleIndex{};
    std::vector<std::uint16_t> doubleIndex(60 * 189, 1);

    for (int b = 0; b < 256; ++b) {
        std::uint32_t cp = 0;
        if (b == 0x5C) {
            cp = 0x00A5;  // the PC-9801 shows yen and overline here
        } else if (b == 0x7E) {
            cp = 0x203E;
        } else if ((b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF)) {
            const unsigned char byte = static_cast<unsigned char>(b);
            cp = toCodePoint(cd, &byte, 1);
        }
        const auto found = font.find(cp);
        if (cp == 0 || found == font.end() || found->second.width != 8) continue;
        singleIndex[b] = static_cast<std::uint16_t>(rows.size());
        rows.push_back(found->second.rows);
    }

    int missing = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        const int leadIndex = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const unsigned char bytes[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
            const std::uint32_t cp = toCodePoint(cd, bytes, 2);
            if (cp == 0) continue;
            const auto found = font.find(cp);
            if (found == font.end()) {
                ++missing;
                continue;
            }
            auto glyph = found->second.rows;
            if (found->second.width == 8)  // centred in the 16 x 16 cell
                for (auto& row : glyph) row = static_cast<std::uint16_t>(row >> 4);
            doubleIndex[leadIndex * 189 + (trail - 0x40)] = static_cast<std::uint16_t>(rows.size());
            rows.push_back(glyph);
        }
    }
    iconv_close(cd);

    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::cerr << "make_glyph_table: cannot write " << argv[2] << "\n";
        return 1;
    }
    std::fprintf(out, "// Generated by make_glyph_table from %s; do not edit.\n", argv[1]);
    std::fprintf(out, "#include \"platform/screen/glyph_table.h\"\n\nnamespace tarvenox {\n\n");
    std::fprintf(out, "const std::uint16_t glyphRows[%zu][16] = {\n", rows.size());
    for (const auto& glyph : rows) {
        std::fprintf(out, "{");
        for (int r = 0; r < 16; ++r) std::fprintf(out, "0x%04X%s", glyph[r], r < 15 ? "," : "");
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n\nconst std::uint16_t singleGlyphIndex[256] = {\n");
    for (int b = 0; b < 256; ++b) std::fprintf(out, "%u%s", singleIndex[b], (b % 16 == 15) ? ",\n" : ",");
    std::fprintf(out, "};\n\nconst std::uint16_t doubleGlyphIndex[60 * 189] = {\n");
    for (std::size_t i = 0; i < doubleIndex.size(); ++i)
        std::fprintf(out, "%u%s", doubleIndex[i], (i % 21 == 20) ? ",\n" : ",");
    std::fprintf(out, "};\n\nconst std::size_t glyphCount = %zu;\n\n}  // namespace tarvenox\n", rows.size());
    if (std::fclose(out) != 0) return 1;
    std::fprintf(stderr, "make_glyph_table: %zu glyphs, %d CP932 characters without one\n", rows.size(), missing);
    return 0;
}
