// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ChartArguments.h"

#include <QRegularExpression>

QString ReadChartArguments(const TCommandLine &line, TChartOptions &chart) {
    if (line.AnySet({&line.CalcOption, &line.ValuationOption, &line.RefreshOption, &line.QuoteServerOption,
                     &line.FormatOption, &line.ChainOption, &line.MonthOption, &line.StrikesOption,
                     &line.ExpiredOption}))
        return QStringLiteral("chart takes --file, --smile, --row, --out, --size and --date");
    chart.FileName = line.FileName();
    chart.Smile = line.IsSet(line.SmileOption);
    chart.Pnl = line.IsSet(line.PnlOption);
    chart.Underlying = line.Value(line.UnderlyingOption).trimmed();
    if (chart.Smile && chart.Pnl)
        return QStringLiteral("chart takes --smile or --pnl, not both");
    if (!chart.Underlying.isEmpty() && !chart.Pnl)
        return QStringLiteral("--underlying needs --pnl");
    bool ok = !line.IsSet(line.RowOption); // --pnl may name the underlying instead
    chart.Row = ok ? 0 : line.Value(line.RowOption).toInt(&ok);
    const bool target = chart.Pnl ? ok && (chart.Row >= 1 || !chart.Underlying.isEmpty()) : ok && chart.Row >= 1;
    if (!line.Operands().isEmpty() || !target || line.Value(line.OutOption).isEmpty())
        return chart.Pnl ? QStringLiteral("chart --pnl takes --underlying CODE (or --row N) and --out FILE.png")
                         : QStringLiteral("chart takes --row N (1 or more) and --out FILE.png");
    chart.Out = line.Value(line.OutOption);
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("^(\\d{2,4})x(\\d{2,4})$")).match(line.Value(line.SizeOption));
    if (!size.hasMatch())
        return QStringLiteral("--size expects WIDTHxHEIGHT in pixels (e.g. 800x500), not %1")
            .arg(line.Value(line.SizeOption));
    chart.Size = QSize(size.captured(1).toInt(), size.captured(2).toInt());
    chart.ValuationDate = line.IsSet(line.DateOption)
                              ? QDate::fromString(line.Value(line.DateOption), Qt::ISODate)
                              : QDate::currentDate().addDays(1);
    if (!chart.ValuationDate.isValid())
        return QStringLiteral("--date expects YYYY-MM-DD, not %1").arg(line.Value(line.DateOption));
    return {};
}
