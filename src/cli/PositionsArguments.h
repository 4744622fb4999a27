// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CommandLine.h"
#include "cli/PositionsCommand.h"

// Reads `velmora-cli positions`'s options into `positions`. Returns the message of the first
// thing wrong (an option of another command, --date without --valuation black-scholes, a bad
// --date, --valuation or --format), empty when they are good.
QString ReadPositionsArguments(const TCommandLine &line, TPositionsOptions &positions);
