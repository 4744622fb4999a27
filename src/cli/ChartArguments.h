// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ChartCommand.h"
#include "cli/CommandLine.h"

// Reads `velmora-cli chart`'s options into `chart`. Returns the message of the first thing wrong
// with them (an option of another command, no --row N or --out, a bad --size or --date), empty
// when they are good.
QString ReadChartArguments(const TCommandLine &line, TChartOptions &chart);
