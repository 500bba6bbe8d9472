// SPDX-License-Identifier: MIT
#pragma once
// Reads a capture back: NNNN.json (mode, cursor, per row the text, colour
// digits and flags) and NNNN.png (the composed frame).
#include <cstdint>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/png_reader.h"

namespace e2e {

// Turns one numbered capture in a TempFolder into values a test can compare. readCapture loads the
// JSON text and picks fields out by searching for their quoted names, not by parsing, so it
// depends on the dump's exact spelling and spacing. Callers check read before the rest: it stays
// false for an absent or empty file and unless text, colour and flags each have 25 rows.
struct CaptureDump {
    bool read = false;
    int mode = 0;
    int cursorRow = 0, cursorColumn = 0;
    bool cursorVisible = true;
    std::vector<std::string> text, colour, flags;  // 25 rows each; text in UTF-8
};

namespace detail {

// Four hex digits reach at most 0xFFFF, so three bytes are enough: 0x2588 becomes E2 96 88.
inline void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The quoted strings of the array after "name": in the dump.
inline std::vector<std::string> stringArray(const std::string& json, const std::string& name) {
    std::vector<std::string> rows;
    std::size_t at = json.find("\"" + name + "\": [");
    if (at == std::string::npos) return rows;
    std::size_t end = json.find(']', at);
    at = json.find('[', at) + 1;
    // The closing bracket is searched for again after each string, so a ] inside a row's text does
    // not end the array.
    while (true) {
        std::size_t open = json.find('"', at);
        if (open == std::string::npos || open > end) break;
        std::string row;
        std::size_t i = open + 1;
        for (; i < json.size() && json[i] != '"'; ++i) {
            if (json[i] != '\\') {
                row.push_back(json[i]);
                continue;
            }
            char kind = json[++i];
            if (kind == 'u') {
                appendUtf8(row, static_cast<unsigned>(std::stoul(json.substr(i + 1, 4), nullptr, 16)));
                // Stops on the last hex digit; the loop's own step then moves past it.
                i += 4;
            } else {
                // Keeps the escaped character itself, which undoes \" and \\.
                row.push_back(kind);
            }
        }
        rows.push_back(row);
        at = i + 1;
        end = json.find(']', at);
    }
    return rows;
}

// Skips whole runs of digits: for "cursor": [12, 40], skip 0 gives 12 and skip 1 gives 40. A
// missing key gives -1.
inline int numberAfter(const std::string& json, const std::string& key, std::size_t skip = 0) {
    std::size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return -1;
    at = json.find_first_of("0123456789", at + key.size() + 3);
    for (std::size_t n = 0; n < skip; ++n) at = json.find_first_of("0123456789", json.find_first_not_of("0123456789", at));
    return std::stoi(json.substr(at));
}

}  // namespace detail

inline CaptureDump readCapture(const TempFolder& folder, const std::string& number) {
    CaptureDump dump;
    std::string json = readFile(folder.file(number + ".json"));
    if (json.empty()) return dump;
    dump.mode = detail::numberAfter(json, "mode");
    // The closing quote in the search keeps "cursor" from matching "cursorVisible".
    dump.cursorRow = detail::numberAfter(json, "cursor");
    dump.cursorColumn = detail::numberAfter(json, "cursor", 1);
    dump.cursorVisible = json.find("\"cursorVisible\": true") != std::string::npos;
    dump.text = detail::stringArray(json, "text");
    dump.colour = detail::stringArray(json, "colour");
    dump.flags = detail::stringArray(json, "flags");
    dump.read = dump.text.size() == 25 && dump.colour.size() == 25 && dump.flags.size() == 25;
    return dump;
}

using Frame = Image;

inline Frame readFrame(const TempFolder& folder, const std::string& number) {
    return readPng(folder.file(number + ".png"));
}

}  // namespace e2e
