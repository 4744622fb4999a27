// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CommandLine.h"

// The message of what is wrong with `velmora-cli remove --expired [--file PATH]`'s command line,
// empty when it is good.
QString RemoveArgumentsError(const TCommandLine &line);
