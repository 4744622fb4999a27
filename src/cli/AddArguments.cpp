// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/AddArguments.h"

#include "common/InstrumentKind.h"
#include "common/NumberText.h"
#include "quotes/QuoteSettings.h"

#include <QRegularExpression>

#include <cmath>

namespace {

QString ReadChain(const TCommandLine &line, TAddOptions &add) {
    add.ChainFund = line.Value(line.ChainOption).trimmed();
    add.ChainMonth = line.Value(line.MonthOption).trimmed();
    if (!add.Codes.isEmpty())
        return QStringLiteral("add takes codes or --chain, not both");
    if (!QRegularExpression(QStringLiteral("^\\d{6}$")).match(add.ChainFund).hasMatch() ||
        !QRegularExpression(QStringLiteral("^\\d{2}(0[1-9]|1[0-2])$")).match(add.ChainMonth).hasMatch())
        return QStringLiteral("--chain takes a 6-digit fund code and --month YYMM (e.g. --chain 510050 --month 2612)");
    if (line.IsSet(line.StrikesOption)) {
        bool ok = false;
        const int strikes = line.Value(line.StrikesOption).toInt(&ok);
        if (!ok || strikes < 1)
            return QStringLiteral("--strikes takes a number of strikes above 0");
        add.Strikes = strikes;
    }
    return {};
}

QString CheckCodes(const TCommandLine &line, const TAddOptions &add) {
    if (line.AnySet({&line.MonthOption, &line.StrikesOption}))
        return QStringLiteral("--month and --strikes belong to --chain");
    if (add.Codes.isEmpty())
        return QStringLiteral("add takes the 8-digit codes of ETF options or the 5-digit codes of Hong Kong "
                              "warrants, or --chain FUND --month YYMM");
    for (const QString &code : add.Codes)
        if (!KindLookedUpByCode(code.trimmed()))
            return QStringLiteral("not the 8-digit code of an ETF option nor the 5-digit code of a Hong Kong "
                                  "warrant: %1")
                .arg(code);
    return {};
}

// --quantity, --cost and --volatility, which apply to every row added.
QString ReadHoldings(const TCommandLine &line, TAddOptions &add) {
    if (line.IsSet(line.QuantityOption)) {
        bool ok = false;
        add.Quantity = line.Value(line.QuantityOption).trimmed().toLongLong(&ok);
        if (!ok)
            return QStringLiteral("--quantity takes a whole number of contracts or warrants (negative for a short "
                                  "position)");
    }
    if (line.IsSet(line.CostOption)) {
        const std::optional<double> cost = TryStrToFloat(line.Value(line.CostOption).trimmed());
        if (!cost || !std::isfinite(*cost) || *cost < 0)
            return QStringLiteral("--cost takes a price of 0 or more");
        add.Cost = cost;
    }
    if (line.IsSet(line.VolatilityOption)) {
        if (line.Value(line.VolatilityOption).trimmed() != u"hv60")
            return QStringLiteral("--volatility takes hv60 (the underlying's 60-day historical volatility)");
        add.HistoricalVolatility = true;
    }
    return {};
}

} // namespace

QString ReadAddArguments(const TCommandLine &line, TAddOptions &add) {
    if (const QString error = GridOptionsError(line); !error.isEmpty())
        return error;
    add.FileName = line.FileName();
    const QString quoteServer = line.QuoteServer();
    add.QuoteServer = quoteServer.isEmpty() ? QuoteServerSetting() : quoteServer;
    add.Codes = line.Operands();
    if (line.IsSet(line.ExpiredOption))
        return QStringLiteral("--expired belongs to remove");
    if (const QString error = ReadHoldings(line, add); !error.isEmpty())
        return error;
    return line.IsSet(line.ChainOption) ? ReadChain(line, add) : CheckCodes(line, add);
}
