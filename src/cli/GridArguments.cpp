// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/GridArguments.h"

QString ReadGridArguments(const TCommandLine &line, TGridOptions &grid) {
    if (line.AnySet({&line.ChainOption, &line.MonthOption, &line.StrikesOption, &line.ExpiredOption}))
        return QStringLiteral("--chain, --month, --strikes and --expired belong to add and remove");
    if (line.IsSet(line.QuoteServerOption) && !line.IsSet(line.RefreshOption))
        return QStringLiteral("--quote-server needs --refresh");
    const QString valuation = line.Value(line.ValuationOption);
    if (line.IsSet(line.ValuationOption) && valuation != u"black-scholes" && valuation != u"none")
        return QStringLiteral("--valuation takes black-scholes or none");
    const bool valued = valuation == u"black-scholes";
    if (valued && !line.IsSet(line.CalcOption))
        return QStringLiteral("--valuation needs --calc");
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
    grid.FileName = line.FileName();
    grid.Refresh = line.IsSet(line.RefreshOption);
    grid.QuoteServer = line.QuoteServer();
    grid.Calculate = line.IsSet(line.CalcOption);
    if (valued)
        grid.ValuationDate = valuationDate;
    grid.Format = format == u"csv" ? TGridFormat::Csv : TGridFormat::Tsv;
    return {};
}
