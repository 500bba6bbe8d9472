// SPDX-License-Identifier: MIT
#pragma once
// The printed table of the grouped runs, with notes on what the figures
// cover and how they are rounded.
#include <string>
#include <vector>

#include "report_command/run_groups.h"

namespace tarvenox::reportCommand {

std::string tableText(const std::vector<RunGroup>& groups);

}  // namespace tarvenox::reportCommand
