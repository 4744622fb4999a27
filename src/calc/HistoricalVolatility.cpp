// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/HistoricalVolatility.h"

#include <cmath>

std::optional<double> HistoricalVolatility(std::span<const double> Closes, int Returns) {
    if (Returns < 2 || Closes.size() < size_t(Returns) + 1)
        return std::nullopt;
    const std::span<const double> window = Closes.last(size_t(Returns) + 1);
    std::vector<double> returns;
    for (size_t i = 1; i < window.size(); ++i)
        returns.push_back(std::log(window[i] / window[i - 1]));
    double mean = 0;
    for (const double r : returns)
        mean += r;
    mean /= Returns;
    double squares = 0;
    for (const double r : returns)
        squares += (r - mean) * (r - mean);
    return std::sqrt(squares / (Returns - 1) * TradingDaysPerYear);
}

THistoricalVolatility HistoricalVolatilities(const std::vector<TDailyClose> &Closes) {
    std::vector<double> closes;
    for (const TDailyClose &close : Closes)
        closes.push_back(close.Close);
    THistoricalVolatility result;
    for (size_t i = 0; i < VolatilityWindows.size(); ++i)
        result.Figures[i] = HistoricalVolatility(closes, VolatilityWindows[i]);
    if (!Closes.empty())
        result.LastClose = Closes.back().Date;
    return result;
}

QString VolatilityText(const std::optional<double> &Figure) {
    return Figure ? QString::number(*Figure * 100, 'f', 2) + u'%' : QStringLiteral("数据不足");
}
