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
    bool ok = false;
    chart.Row = line.Value(line.RowOption).toInt(&ok);
    if (!line.Operands().isEmpty() || !ok || chart.Row < 1 || line.Value(line.OutOption).isEmpty())
        return QStringLiteral("chart takes --row N (1 or more) and --out FILE.png");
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
