// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/VolatilityArguments.h"

QString ReadVolatilityArguments(const TCommandLine &line, QStringList &codes) {
    if (line.AnySet({&line.FileOption, &line.CalcOption, &line.ValuationOption, &line.DateOption,
                     &line.RefreshOption, &line.FormatOption, &line.ChainOption, &line.MonthOption,
                     &line.StrikesOption, &line.ExpiredOption}))
        return QStringLiteral("volatility takes only --quote-server");
    codes = line.Operands();
    if (codes.isEmpty())
        return QStringLiteral("volatility takes the codes of stocks or funds");
    return {};
}
