#include "platform/number/number_output.h"

#include "platform/number/number_text.h"
#include "platform/screen/display.h"
#include "platform/screen/screen_model.h"

namespace tarvenox {
namespace {

// The one buffer of number output: the text, printNumber's blank, and the
// room of the writer's whole groups.
char numberBuffer[numberTextRoom + 1];

}  // namespace

std::string_view formatNumber(Single value) { return {numberBuffer, writeNumberText(value, numberBuffer)}; }

void printNumber(Single value, Ending ending) {
    const std::size_t length = writeNumberText(value, numberBuffer);
    numberBuffer[length] = ' ';
    // A cursor left beyond the last column by an earlier write goes on to the
    // next row first; a long number is never moved on for its length.
    if (screenModel().cursor.column > textColumns) lineEnd();
    writeText({numberBuffer, length + 1});
    if (ending == Ending::lineEnd) lineEnd();
}

}  // namespace tarvenox
