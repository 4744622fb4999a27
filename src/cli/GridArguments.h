// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CommandLine.h"
#include "cli/GridCommand.h"

// Reads `velmora-cli grid`'s options into `grid`. Returns the message of the first thing wrong
// (an option of add or remove, --quote-server without --refresh, --valuation or --date without
// what they need, a bad --date or --format), empty when they are good.
QString ReadGridArguments(const TCommandLine &line, TGridOptions &grid);
