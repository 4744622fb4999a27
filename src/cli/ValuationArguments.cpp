// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ValuationArguments.h"

QString ReadValuationArguments(const TCommandLine &line, TValuationArguments &read) {
    const QString valuation = line.Value(line.ValuationOption);
    if (line.IsSet(line.ValuationOption) && valuation != u"black-scholes" && valuation != u"none")
        return QStringLiteral("--valuation takes black-scholes or none");
    const bool valued = valuation == u"black-scholes";
    if (line.IsSet(line.DateOption) && !valued)
        return QStringLiteral("--date needs --valuation black-scholes");
    const QDate valuationDate = line.IsSet(line.DateOption)
                                    ? QDate::fromString(line.Value(line.DateOption), Qt::ISODate)
                                    : QDate::currentDate().addDays(1);
    if (!valuationDate.isValid())
        return QStringLiteral("--date expects YYYY-MM-DD, not %1").arg(line.Value(line.DateOption));
    const QString format = line.Value(line.FormatOption);
    if (format != u"tsv" && format != u"csv")
        return QStringLiteral("--format must be tsv or csv, not \"%1\"").arg(format);
    if (valued)
        read.ValuationDate = valuationDate;
    read.Csv = format == u"csv";
    return {};
}
