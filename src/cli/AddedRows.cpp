// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/AddedRows.h"

#include "calc/HistoricalVolatilityFill.h"
#include "cli/RunUntilDone.h"
#include "quotes/VolatilityClient.h"

bool FillAddedRows(const TAddOptions &options, QList<TStockInfo> &added, std::FILE *err) {
    for (TStockInfo &row : added) {
        row.CCSL = options.Quantity.value_or(row.CCSL);
        row.CBJ = options.Cost.value_or(row.CBJ);
    }
    if (!options.HistoricalVolatility || added.isEmpty())
        return true;
    TVolatilityClient client(options.QuoteServer);
    THistoricalVolatilityFill found;
    RunUntilDone([&](std::function<void()> done) {
        FetchHistoricalVolatilities(
            added,
            [&client](const QString &code, const TInstrumentKind &kind, auto answered) {
                client.LookUp(kind.Symbol(code), std::move(answered));
            },
            [&found, done](const THistoricalVolatilityFill &fill) {
                found = fill;
                done();
            });
    });
    bool allFilled = true;
    for (qsizetype i = 0; i < added.size(); ++i) {
        if (found.Volatilities[i])
            added[i].JGBDL = *found.Volatilities[i];
        else
            allFilled = false;
    }
    for (const QString &reason : found.Reasons)
        std::fputs(qUtf8Printable(QStringLiteral("历史波动率：%1\n").arg(reason)), err);
    return allFilled;
}
