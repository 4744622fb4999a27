// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PositionsArguments.h"

#include "cli/ValuationArguments.h"

QString ReadPositionsArguments(const TCommandLine &line, TPositionsOptions &positions) {
    if (!line.Operands().isEmpty() ||
        line.AnySet({&line.CalcOption, &line.RefreshOption, &line.QuoteServerOption, &line.ChainOption,
                     &line.MonthOption, &line.StrikesOption, &line.ExpiredOption}))
        return QStringLiteral("positions takes --file, --date, --valuation and --format");
    TValuationArguments valuation;
    if (const QString error = ReadValuationArguments(line, valuation); !error.isEmpty())
        return error;
    positions.FileName = line.FileName();
    positions.ValuationDate = valuation.ValuationDate;
    positions.Csv = valuation.Csv;
    return {};
}
