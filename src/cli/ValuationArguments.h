// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CommandLine.h"

#include <QDate>

#include <optional>

// The options grid and positions share: --valuation black-scholes|none, --date YYYY-MM-DD (only
// with black-scholes; tomorrow without it) and --format tsv|csv.
struct TValuationArguments {
    std::optional<QDate> ValuationDate; // set with --valuation black-scholes
    bool Csv = false;
};

// Reads them into `read`. Returns the message of the first thing wrong (a --valuation other than
// the two, --date without --valuation black-scholes, a bad --date or --format), empty when good.
QString ReadValuationArguments(const TCommandLine &line, TValuationArguments &read);
