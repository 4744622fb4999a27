// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ChainArguments.h"

#include "common/CodeForms.h"

#include <QRegularExpression>

QString ReadChainArguments(const TCommandLine &line, TChainOptions &chain) {
    if (line.AnySet({&line.CalcOption, &line.ValuationOption, &line.RefreshOption, &line.ChainOption,
                     &line.StrikesOption, &line.ExpiredOption}))
        return QStringLiteral("chain takes --month or --months, --format, --date, --file and --quote-server");
    const QStringList operands = line.Operands();
    if (operands.size() != 1 || !QRegularExpression(QStringLiteral("^\\d{6}$")).match(operands[0].trimmed()).hasMatch())
        return QStringLiteral("chain takes one fund code of 6 digits");
    chain.Fund = operands[0].trimmed();
    chain.ListMonths = line.IsSet(line.MonthsOption);
    if (chain.ListMonths == line.IsSet(line.MonthOption))
        return QStringLiteral("chain takes either --month YYMM or --months");
    chain.Month = line.Value(line.MonthOption).trimmed();
    if (!chain.ListMonths && !QRegularExpression(QStringLiteral("^\\d{4}$")).match(chain.Month).hasMatch())
        return QStringLiteral("--month expects YYMM, not %1").arg(chain.Month);
    const QString format = line.Value(line.FormatOption);
    if (format != u"tsv" && format != u"csv")
        return QStringLiteral("--format expects tsv or csv, not %1").arg(format);
    chain.Format = format == u"csv" ? TGridFormat::Csv : TGridFormat::Tsv;
    if (line.IsSet(line.DateOption)) {
        chain.Date = QDate::fromString(line.Value(line.DateOption), Qt::ISODate);
        if (!chain.Date->isValid())
            return QStringLiteral("--date expects YYYY-MM-DD, not %1").arg(line.Value(line.DateOption));
    }
    chain.FileName = line.FileName();
    chain.QuoteServer = line.QuoteServer();
    return {};
}

QString MonthsOptionError(const TCommandLine &line) {
    return line.IsSet(line.MonthsOption) ? QStringLiteral("--months belongs to chain") : QString();
}
