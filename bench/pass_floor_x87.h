// SPDX-License-Identifier: MIT
#pragma once
// The floor of a pass of the timed loops, the one every pass benchmark sets
// the program against: each operation the program must do on the unit, on
// the x87 as one bare asm sequence each, reading the program's own
// variables where they lie (the load, the multiply and the function with
// its store; both colour slots through FISTP; the digits of the counter
// through the unit as the number output takes them, then the cheapest
// exact integer means, bench/bare_number.h; the counter's two additions
// with their stores; the range test with FUCOMPP and FNSTSW), and the cells
// of the count and of its unit by the cheapest exact store (one 8-byte
// store a cell, first to last, the last cell in its own size). No STOP
// test, no cursor, no checks, no calls. Its cells are the program's: a
// benchmark compares them before it times.
#include <cstdint>
#include <cstring>
#include <string>

#include "bare_number.h"
#include "measurement/measurement_variables.h"
#include "platform/screen/screen_model.h"
#include "steps/color_table.h"
#include "support/loop_state.h"

namespace tarvenox::bench {

struct PassFloor {
    float counter = 0.0f;
    float result = 0.0f;
    TextPlane cells{};

    // The ink of a text colour (setColor with no background) as a cell's bits.
    [[gnu::always_inline]] static std::uint64_t inkOf(std::int16_t colour) {
        return std::uint64_t(colour & 7) << 24 | std::uint64_t((colour >> 4) & 1) << 32;
    }
    [[gnu::always_inline]] static void put(TextCell* cell, std::uint64_t bits) {
        std::memcpy(static_cast<void*>(cell), &bits, 8);
    }
    [[gnu::always_inline]] static void putLast(TextCell* cell, std::uint64_t bits) {
        std::memcpy(static_cast<void*>(cell), &bits, 6);
    }

    [[gnu::always_inline]] void show(int row) {
        std::int16_t numberColour, unitColour;
        asm volatile("flds %1\n\tfistps %0" : "=m"(numberColour) : "m"(ColorTable[6]) : "st");
        char text[16];
        const int length = bareCounterText(counter, text);
        const std::uint64_t numberInk = inkOf(numberColour);
        TextCell* line = cells[row - 1].data();
        for (int i = 0; i < length - 1; ++i) put(line + 27 + i, static_cast<std::uint8_t>(text[i]) | numberInk);
        putLast(line + 26 + length, ' ' | numberInk);
        asm volatile("flds %1\n\tfistps %0" : "=m"(unitColour) : "m"(ColorTable[7]) : "st");
        const std::uint64_t unitInk = inkOf(unitColour);
        put(line + 34, 0x89F1u | std::uint64_t(CellHalf::left) << 16 | unitInk);
        putLast(line + 35, 0x89F1u | std::uint64_t(CellHalf::right) << 16 | unitInk);
    }

    // The counter's two steps and the range test; true while the loop goes on.
    [[gnu::always_inline]] bool step() {
        asm volatile("flds %0\n\tfadds %1\n\tfstps %0" : "+m"(counter) : "m"(oneValue) : "st");
        asm volatile("flds %0\n\tfadds %1\n\tfstps %0" : "+m"(counter) : "m"(oneValue) : "st");
        std::uint16_t status;
        asm volatile("flds %2\n\tflds %1\n\tfucompp\n\tfnstsw %0"
                     : "=a"(status)
                     : "m"(counter), "m"(lastCountValue)
                     : "st", "st(1)");
        // ST(0) > source: none of C0, C2, C3.
        return (status & 0x4500) != 0;
    }

    [[gnu::always_inline]] bool sinePass() {
        asm volatile("flds %1\n\tfmuls %2\n\tfsin\n\tfstps %0" : "=m"(result) : "m"(sineFactor), "m"(piValue) : "st");
        show(6);
        return step();
    }
    [[gnu::always_inline]] bool squareRootPass() {
        asm volatile("flds %1\n\tfsqrt\n\tfstps %0" : "=m"(result) : "m"(rootArgumentValue) : "st");
        show(8);
        return step();
    }

    // The whole loop, from 0 to 30000.
    [[gnu::noinline]] void loop(loopState::TimedTest test) {
        counter = 0.0f;
        if (test == loopState::TimedTest::sine)
            while (sinePass()) {
            }
        else
            while (squareRootPass()) {
            }
        asm volatile("" : : "m"(cells), "m"(result));
    }

    // "" when the cells of the test's row after a loop are those the
    // program's screen shows now (after its own loop).
    std::string cellsMismatch(loopState::TimedTest test) const {
        const int row = loopState::rowOf(test);
        for (int column = 28; column <= 36; ++column)
            if (!(cells[row - 1][column - 1] == screenModel().text[row - 1][column - 1]))
                return "the floor's cell at row " + std::to_string(row) + " column " + std::to_string(column) +
                       " is not the program's";
        return {};
    }
};

}  // namespace tarvenox::bench
