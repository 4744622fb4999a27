// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CommandLine.h"

// Reads the codes of `velmora-cli volatility CODE…` into `codes`. Returns the message of what is
// wrong (an option but --quote-server, no code), empty when the command line is good.
QString ReadVolatilityArguments(const TCommandLine &line, QStringList &codes);
