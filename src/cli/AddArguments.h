// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CommandLine.h"
#include "cli/ListCommands.h"

// Reads `velmora-cli add`'s codes or --chain FUND --month YYMM [--strikes N] into `add`. Returns
// the message of the first thing wrong (an option of grid or remove, codes and a chain at once,
// a code that is neither an ETF option's nor a Hong Kong warrant's), empty when they are good.
QString ReadAddArguments(const TCommandLine &line, TAddOptions &add);
