// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/ExerciseClose.h"

#include "common/InstrumentKind.h"
#include "common/TradingSessions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int HongKongCloses = 5;
constexpr int WeekBefore = 10; // calendar days holding the five trading days before an expiry

std::optional<QDate> ExerciseDay(const TStockInfo &stock) {
    const double day = std::trunc(stock.XQRQ);
    if (!std::isfinite(day) || std::fabs(day) > 1e8)
        return std::nullopt;
    return QDate(1899, 12, 30).addDays(qint64(day));
}

} // namespace

bool ExercisedAtFiveCloseAverage(const TStockInfo &stock) {
    return MarketOfRule(stock.SFLX) == TMarket::HongKong;
}

std::optional<double> ExerciseCloseOf(const TStockInfo &stock, const std::vector<TDailyClose> &closes) {
    const std::optional<QDate> exercise = ExerciseDay(stock);
    if (!exercise)
        return std::nullopt;
    const auto from = std::ranges::lower_bound(closes, *exercise, {}, &TDailyClose::Date);
    if (!ExercisedAtFiveCloseAverage(stock)) {
        if (from == closes.end() || from->Date != *exercise)
            return std::nullopt;
        return from->Close;
    }
    if (from - closes.begin() < HongKongCloses)
        return std::nullopt;
    double sum = 0;
    for (auto close = from - HongKongCloses; close != from; ++close)
        sum += close->Close;
    return sum / HongKongCloses;
}

QString UnderlyingSymbol(const TStockInfo &stock) {
    const QString code = stock.GPCode.trimmed();
    return code.isEmpty() ? QString() : KindOf(stock.SFLX).Symbol(code);
}

QHash<QString, int> ExpiredUnderlyings(const TStockTable &stocks, int count, const QDate &today) {
    QHash<QString, int> days;
    for (int i = 0; i < std::clamp(count, 0, MaxStocks); ++i) {
        const TStockInfo &stock = stocks[size_t(i)];
        const std::optional<QDate> exercise = ExerciseDay(stock);
        const QString symbol = UnderlyingSymbol(stock);
        if (stock.CCSL == 0 || !exercise || !(*exercise < today) || symbol.isEmpty())
            continue;
        const int needed = int(std::min<qint64>(exercise->daysTo(today) + WeekBefore, ExerciseHistoryMostDays));
        days[symbol] = std::max(days.value(symbol), needed);
    }
    return days;
}

std::function<std::optional<double>(const TStockInfo &)> ExerciseCloseFrom(const TExerciseCloses &closes) {
    return [&closes](const TStockInfo &stock) -> std::optional<double> {
        const auto found = closes.constFind(UnderlyingSymbol(stock));
        return found == closes.cend() ? std::nullopt : ExerciseCloseOf(stock, *found);
    };
}
