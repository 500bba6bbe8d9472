#include "platform/number/number_output.h"

#include "platform/number/number_text.h"
#include "platform/screen/display.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/text_writer.h"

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
    // The common case (every pass of the timed loops): no frame due, mode 88
    // and a number that fits the rest of its row; the same cells and cursor
    // as the general path below, and the same count of changes.
    ScreenModel& model = screenModel();
    if (!presenterDue && model.cursor.column <= textColumns &&
        writeSingleBytesWithinRow(model, numberBuffer, length + 1)) [[likely]] {
        ++model.version;
        if (ending == Ending::lineEnd) {
            makeLineEnd(model);
            ++model.version;
        }
        return;
    }
    // A cursor left beyond the last column by an earlier write goes on to the
    // next row first; a long number is never moved on for its length.
    if (screenModel().cursor.column > textColumns) lineEnd();
    writeText({numberBuffer, length + 1});
    if (ending == Ending::lineEnd) lineEnd();
}

}  // namespace tarvenox
