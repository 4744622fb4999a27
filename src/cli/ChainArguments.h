// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ChainCommand.h"
#include "cli/CommandLine.h"

// Reads `velmora-cli chain FUND (--month YYMM | --months) [--format tsv|csv] [--date YYYY-MM-DD]
// [--file PATH] [--quote-server URL]` into `chain`. Returns the message of the first thing wrong,
// empty when the command line is good.
QString ReadChainArguments(const TCommandLine &line, TChainOptions &chain);
// The message when --months is given to another command than chain; empty when it is not.
QString MonthsOptionError(const TCommandLine &line);
