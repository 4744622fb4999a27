// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/PnlChart.h"

#include "calc/OptionModel.h"
#include "calc/Valuation.h"
#include "common/InstrumentKind.h"
#include "common/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double DaysPerYear = 365;

QDate ExerciseDay(const TStockInfo &stock) {
    const double day = std::trunc(stock.XQRQ);
    return std::isfinite(day) && std::fabs(day) < 1e8 ? QDate(1899, 12, 30).addDays(qint64(day)) : QDate();
}

// One position as the chart needs it.
struct THeld {
    bool Call = true;
    double K = 0, A = 0, Sigma = 0, Cost = 0, Size = 0; // Size = quantity × unit
    QDate Exercise;
    // What one share (warrant) of it is worth at x on `day`: the model before its exercise date,
    // the exercise value on and after it.
    double Value(double x, const QDate &day, double r) const {
        const qint64 days = day.daysTo(Exercise);
        if (days <= 0 || !(x > 0))
            return A * std::max(Call ? x - K : K - x, 0.0);
        return A * BlackScholesPrice(Call, x, K, days / DaysPerYear, r, Sigma);
    }
};

double Pnl(const QList<THeld> &held, double x, const QDate &day, double r) {
    double total = 0;
    for (const THeld &h : held)
        total += (h.Value(x, day, r) - h.Cost) * h.Size;
    return total;
}

// The price between a and b where f changes sign, by bisection.
template <typename F> double Root(F f, double a, double b) {
    double fa = f(a);
    for (int i = 0; i < 100 && b - a > 1e-9; ++i) {
        const double m = (a + b) / 2;
        const double fm = f(m);
        if ((fm < 0) == (fa < 0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return (a + b) / 2;
}

} // namespace

TPnlChart PnlChart(const TStockTable &stocks, int count, const QString &underlying,
                   const std::optional<TValuationInputs> &inputs) {
    TPnlChart chart;
    if (!inputs) {
        chart.Title = QStringLiteral("%1 持仓盈亏").arg(underlying.trimmed());
        chart.Reason = QStringLiteral("期权模型未开启：盈亏图是期权模型的结果。在表格上单击右键，"
                                      "勾选“期权模型估值（Black-Scholes）”后再打开。");
        return chart;
    }
    const TValuationInputs &model = *inputs;
    QList<THeld> held;
    QString name;
    double S = 0;
    count = std::clamp(count, 0, MaxStocks);
    for (int i = 0; i < count; ++i) {
        const TStockInfo &stock = stocks[size_t(i)];
        if (stock.CCSL == 0 || stock.GPCode.trimmed() != underlying.trimmed())
            continue;
        if (held.isEmpty()) {
            name = stock.GPName.trimmed();
            S = stock.ZXGPJG;
            chart.PriceDecimals = KindOf(stock.SFLX).PriceDecimals;
        }
        const std::optional<qint64> unit = RowContractUnit(stock);
        const QDate exercise = ExerciseDay(stock);
        if (const char *refusal = KindOf(stock.SFLX).ModelRefusal) { // a bull/bear contract is no option
            chart.Reason = QStringLiteral("%1：%2 %3").arg(QString::fromUtf8(refusal), stock.QZCode, stock.QZName);
        } else if (!unit) {
            chart.Reason = QStringLiteral("须填写合约单位：%1 %2").arg(stock.QZCode, stock.QZName);
        } else if (!exercise.isValid() || !(stock.XQJG > 0) || !(stock.XQBL > 0)) {
            chart.Reason = QStringLiteral("行权日期、行权价格或行权比例无效：%1 %2").arg(stock.QZCode, stock.QZName);
        } else if (model.ValuationDate < exercise && !(stock.JGBDL > 0)) {
            chart.Reason = QStringLiteral("波动率未填写：%1 %2").arg(stock.QZCode, stock.QZName);
        }
        if (!chart.Reason.isEmpty())
            break;
        held.append({stock.QZLX == 0, stock.XQJG, stock.XQBL, stock.JGBDL, stock.CBJ,
                     double(stock.CCSL) * double(*unit), exercise});
        chart.Cost += stock.CBJ * double(stock.CCSL) * double(*unit);
    }
    chart.Title = QStringLiteral("%1 %2 持仓盈亏  成本 %3  估值日期 %4")
                      .arg(underlying.trimmed(), name, FormatFixed(chart.Cost, 2),
                           model.ValuationDate.toString(Qt::ISODate));
    if (!chart.Reason.isEmpty())
        return chart;
    if (held.isEmpty()) {
        chart.Reason = QStringLiteral("没有以 %1 为标的的持仓（持仓数量为 0）").arg(underlying.trimmed());
        return chart;
    }
    if (const QString error = OptionModelError(); !error.isEmpty()) {
        chart.Reason = QStringLiteral("期权模型不可用：%1").arg(error);
        return chart;
    }
    if (!(S > 0)) {
        chart.Reason = QStringLiteral("标的价格有误：%1").arg(FormatFixed(S, chart.PriceDecimals));
        return chart;
    }
    // The first exercise date not before the valuation date; contracts already past it count at
    // their exercise value on both curves.
    for (const THeld &h : held)
        if (h.Exercise >= model.ValuationDate && (!chart.FirstExpiry.isValid() || h.Exercise < chart.FirstExpiry))
            chart.FirstExpiry = h.Exercise;
    if (!chart.FirstExpiry.isValid())
        chart.FirstExpiry = model.ValuationDate;
    const double r = model.RiskFreeRate;
    const auto atExpiry = [&](double x) { return Pnl(held, x, chart.FirstExpiry, r); };

    double low = 0.7 * S, high = 1.3 * S;
    const auto widen = [&](double x) {
        if (x > 0 && x < low)
            low = x - 0.1 * (S - x);
        if (x > high)
            high = x + 0.1 * (x - S);
    };
    for (const THeld &h : held)
        widen(h.K);
    // Break-evens: sign changes of the expiry curve on a fine grid over a wide range, refined. A
    // P&L within a millionth of a 元 of 0 is 0: where legs cancel (a call and a put whose costs
    // add up to their strikes' distance) the sums' rounding would otherwise cross 0 at every step.
    const double searchLow = std::max(std::min(low, 0.2 * S), 1e-6), searchHigh = std::max(high, 2 * S);
    constexpr int Steps = 2000;
    constexpr double Zero = 1e-6;
    const auto sign = [](double pnl) { return pnl > Zero ? 1 : pnl < -Zero ? -1 : 0; };
    int lastSign = sign(atExpiry(searchLow));
    double lastSignedX = searchLow;
    for (int i = 1; i <= Steps; ++i) {
        const double b = searchLow + (searchHigh - searchLow) * i / Steps;
        const int current = sign(atExpiry(b));
        if (current == 0)
            continue;
        if (lastSign != 0 && current != lastSign)
            chart.BreakEvens.append(Root(atExpiry, lastSignedX, b));
        lastSign = current;
        lastSignedX = b;
    }
    for (const double x : chart.BreakEvens)
        widen(x);
    chart.XMin = std::max(low, 0.0);
    chart.XMax = high;

    QList<double> xs;
    for (int i = 0; i <= PnlChartIntervals; ++i)
        xs.append(chart.XMin + (chart.XMax - chart.XMin) * i / PnlChartIntervals);
    QList<double> extra{S};
    for (const THeld &h : held)
        extra.append(h.K);
    for (const double x : extra)
        if (x > chart.XMin && x < chart.XMax && !xs.contains(x))
            xs.insert(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin(), x);
    double lowest = 0, highest = 0;
    for (const double x : xs) {
        chart.Today.append({x, Pnl(held, x, model.ValuationDate, r)});
        chart.AtExpiry.append({x, atExpiry(x)});
        lowest = std::min({lowest, chart.Today.back().y(), chart.AtExpiry.back().y()});
        highest = std::max({highest, chart.Today.back().y(), chart.AtExpiry.back().y()});
    }
    chart.Current = {S, Pnl(held, S, model.ValuationDate, r)};
    const auto price = [&](double x) { return FormatFixed(x, chart.PriceDecimals); };
    chart.Markers.append({QStringLiteral("现价 %1").arg(price(S)), S});
    for (const double x : chart.BreakEvens)
        chart.Markers.append({QStringLiteral("盈亏平衡 %1").arg(price(x)), x});
    chart.XAxis = NiceAxisBounds(chart.XMin, chart.XMax);
    const double spare = (highest - lowest) / 20;
    chart.YAxis = NiceAxisBounds(lowest - spare, highest + spare);
    return chart;
}
