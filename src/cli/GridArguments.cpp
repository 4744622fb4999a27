// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/GridArguments.h"

#include "cli/ValuationArguments.h"

QString ReadGridArguments(const TCommandLine &line, TGridOptions &grid) {
    if (line.AnySet({&line.ChainOption, &line.MonthOption, &line.StrikesOption, &line.ExpiredOption}))
        return QStringLiteral("--chain, --month, --strikes and --expired belong to add and remove");
    if (line.IsSet(line.QuoteServerOption) && !line.IsSet(line.RefreshOption))
        return QStringLiteral("--quote-server needs --refresh");
    TValuationArguments valuation;
    if (const QString error = ReadValuationArguments(line, valuation); !error.isEmpty())
        return error;
    if (valuation.ValuationDate && !line.IsSet(line.CalcOption))
        return QStringLiteral("--valuation needs --calc");
    grid.FileName = line.FileName();
    grid.Refresh = line.IsSet(line.RefreshOption);
    grid.QuoteServer = line.QuoteServer();
    grid.Calculate = line.IsSet(line.CalcOption);
    grid.ValuationDate = valuation.ValuationDate;
    grid.Format = valuation.Csv ? TGridFormat::Csv : TGridFormat::Tsv;
    return {};
}
