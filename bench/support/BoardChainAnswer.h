// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/OptionLimits.h"
#include "calc/OptionModel.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

// A chain answer of 200 contracts (100 strikes from 2.000 to 3.980, a call and a put each) in
// the gateway's chain form, about a fund's four months: prices of the option model at a 20 %
// smile-free volatility, a level-1 book with sizes, volume, open interest and the exchange's
// limits by Velmora's rule, every tenth contract untraded with no bid.
inline QJsonObject BoardChainAnswer() {
    const double fund = 2.951, close = 2.94, years = 23 / 365.0;
    QJsonArray calls, puts;
    for (int i = 0; i < 100; ++i) {
        const double strike = 2.0 + 0.02 * i;
        for (const bool call : {true, false}) {
            const double price = std::max(std::round(BlackScholesPrice(call, fund, strike, years, 0.015, 0.2) * 1e4) / 1e4, 0.0001);
            const double settlement = std::max(std::round(BlackScholesPrice(call, close, strike, years + 1 / 365.0, 0.015, 0.2) * 1e4) / 1e4, 0.0001);
            const TPriceLimits limits = CalcOptionLimits({call, settlement, close, strike, 0.1});
            const QString code = QString::number((call ? 10010000 : 10020000) + i);
            QJsonObject contract{{"code", code}, {"symbol", code + ".ss"},
                                 {"name", QStringLiteral("50ETF%1月%2").arg(call ? "购" : "沽").arg(std::lround(strike * 1000))},
                                 {"type", call ? "call" : "put"}, {"strike", strike}, {"expiry", "2027-03-24"},
                                 {"previousSettlement", settlement}, {"last", price}, {"source", "sina"},
                                 {"contractUnit", 10000}, {"ask", price + 0.0002}, {"askSize", 20},
                                 {"changePercent", std::round((price / settlement - 1) * 1e4) / 100},
                                 {"volume", i % 10 == 0 ? 0 : 100 + i}, {"openInterest", 5000 + i},
                                 {"upperLimit", limits.upper}, {"lowerLimit", limits.lower},
                                 {"time", "2027-03-01T14:59:58+08:00"}, {"adjustment", "M"}, {"traded", i % 10 != 0}};
            if (i % 10 != 0) {
                contract.insert(QStringLiteral("bid"), std::max(price - 0.0002, 0.0001));
                contract.insert(QStringLiteral("bidSize"), 10);
            }
            (call ? calls : puts).append(contract);
        }
    }
    return {{"underlying", QJsonObject{{"code", "510050"}, {"symbol", "510050.ss"}, {"name", "50ETF"}, {"last", fund},
                                       {"previousClose", close}, {"time", "2027-03-01T14:59:58+08:00"}}},
            {"month", "2703"}, {"expiry", "2027-03-24"}, {"calls", calls}, {"puts", puts}};
}
