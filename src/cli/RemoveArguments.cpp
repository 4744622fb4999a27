// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RemoveArguments.h"

QString RemoveArgumentsError(const TCommandLine &line) {
    if (const QString error = GridOptionsError(line); !error.isEmpty())
        return error;
    if (!line.Operands().isEmpty() || !line.IsSet(line.ExpiredOption) ||
        line.AnySet({&line.ChainOption, &line.MonthOption, &line.StrikesOption, &line.QuoteServerOption}))
        return QStringLiteral("remove takes --expired [--file PATH]");
    return {};
}
