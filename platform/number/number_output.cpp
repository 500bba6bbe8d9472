// SPDX-License-Identifier: MIT
#include "platform/number/number_output.h"

#include "platform/number/number_text.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screen_operations.h"

namespace tarvenox {

char numberOutput::buffer[numberTextRoom + 1];

std::string_view formatNumber(Single value) {
    return {numberOutput::buffer, writeNumberText(value, numberOutput::buffer)};
}

void numberOutput::writeBuffered(std::size_t length, Ending ending) {
    // A long number is never moved on for its length.
    if (screenModel().cursor.column > textColumns) lineEnd();
    writeText({buffer, length + 1});
    if (ending == Ending::lineEnd) lineEnd();
}

}  // namespace tarvenox
