// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CommandLine.h"
#include "cli/ListCommands.h"

// Reads `velmora-cli add`'s codes or --chain FUND --month YYMM [--strikes N], and --quantity N,
// --cost X and --volatility hv60, into `add`. Returns the message of the first thing wrong (an
// option of grid or remove, a quantity that is no whole number, a cost below 0, a volatility
// other than hv60, codes and a chain at once, a code that is neither an ETF option's nor a Hong
// Kong warrant's), empty when they are good.
QString ReadAddArguments(const TCommandLine &line, TAddOptions &add);
