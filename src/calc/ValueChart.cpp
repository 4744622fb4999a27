// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/ValueChart.h"

#include "common/InstrumentKind.h"
#include "common/NumberText.h"
#include "calc/OptionModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double DaysPerYear = 365;

// The first line of the model's tooltip: why it did not value the warrant.
QString FirstLine(const QString &text) {
    return text.section(u'\n', 0, 0);
}

} // namespace

TAxisBounds NiceAxisBounds(double low, double high) {
    if (!(high > low)) {
        const double pad = low != 0 ? std::abs(low) / 10 : 1;
        low -= pad;
        high += pad;
    }
    const double span = high - low;
    const double magnitude = std::pow(10.0, std::floor(std::log10(span / 8)));
    double mantissa = 10;
    for (const double m : {1.0, 2.0, 5.0})
        if (span / (m * magnitude) <= 8) {
            mantissa = m;
            break;
        }
    const double tick = mantissa * magnitude;
    const double unit = tick / (mantissa == 2 ? 4 : 5);
    // The slack keeps an end that is a multiple already (0.6 / 0.1 = 5.999…) where it is.
    constexpr double Slack = 1e-9;
    // The tick is 1, 2, 5 or 10 times a power of ten: the tick's own power of ten gives the decimals.
    const double tickMagnitude = mantissa == 10 ? 10 * magnitude : magnitude;
    const int decimals = tickMagnitude < 1 ? int(std::lround(-std::log10(tickMagnitude))) : 0;
    return {std::floor(low / unit + Slack) * unit, std::ceil(high / unit - Slack) * unit, tick, decimals};
}

TValueChart ValueChart(const TStockInfo &stock, const std::optional<TValuationInputs> &model) {
    TValueChart chart;
    chart.Title = QStringLiteral("%1 %2").arg(stock.QZCode.trimmed(), stock.QZName.trimmed());
    if (model)
        chart.Title += QStringLiteral("  估值日期 %1").arg(model->ValuationDate.toString(Qt::ISODate));
    if (!model) {
        chart.Reason = QStringLiteral("期权模型未开启：价值图是期权模型的结果。在表格上单击右键，"
                                      "勾选“期权模型估值（Black-Scholes）”后再打开。");
        return chart;
    }
    if (const QString error = OptionModelError(); !error.isEmpty()) {
        chart.Reason = QStringLiteral("期权模型不可用：%1").arg(error);
        return chart;
    }
    const TWarrantValuation valuation = ValueWarrant(stock, *model);
    if (valuation.Outcome != TWarrantValuation::TOutcome::Valued || !valuation.Priced) {
        chart.Reason = FirstLine(valuation.ToolTip());
        return chart;
    }

    const double S = stock.ZXGPJG;
    const double W = stock.ZXQZJG;
    const double K = stock.XQJG;
    const double A = stock.XQBL;
    const double T = valuation.Days / DaysPerYear;
    chart.Call = stock.QZLX == 0;
    chart.PriceDecimals = KindOf(stock.SFLX).PriceDecimals;
    const double breakEven = chart.Call ? K + W / A : K - W / A;

    // Half to one and a half times S, widened to hold the strike and the break-even.
    double low = 0.5 * S;
    double high = 1.5 * S;
    for (const double x : {K, breakEven}) {
        if (x > 0 && x < low)
            low = x - 0.1 * (S - x);
        if (x > high)
            high = x + 0.1 * (x - S);
    }
    chart.XMin = std::max(low, 0.0);
    chart.XMax = high;

    const auto price = [&](double x) {
        return FormatFixed(x, chart.PriceDecimals);
    };
    chart.Markers = {{QStringLiteral("行权价 %1").arg(price(K)), K},
                     {QStringLiteral("现价 %1").arg(price(S)), S}};
    if (breakEven > 0)
        chart.Markers.append({QStringLiteral("盈亏平衡 %1").arg(price(breakEven)), breakEven});
    chart.Market = {S, W};

    QList<double> xs;
    for (int i = 0; i <= ValueChartIntervals; ++i)
        xs.append(chart.XMin + (chart.XMax - chart.XMin) * i / ValueChartIntervals);
    for (const double x : {K, S})
        if (x > chart.XMin && x < chart.XMax && !xs.contains(x))
            xs.insert(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin(), x);
    for (const double x : xs) {
        // The model is defined for a positive price only: at 0 a call is worth nothing and a put
        // its discounted strike.
        const double today = x > 0 ? A * BlackScholesPrice(chart.Call, x, K, T, model->RiskFreeRate,
                                                            valuation.Sigma)
                                   : (chart.Call ? 0 : A * K * std::exp(-model->RiskFreeRate * T));
        chart.Today.append({x, today});
        chart.Exercise.append({x, A * std::max(chart.Call ? x - K : K - x, 0.0)});
    }
    chart.XAxis = NiceAxisBounds(chart.XMin, chart.XMax);
    double lowest = 0, highest = W;
    for (const QList<QPointF> *curve : {&chart.Today, &chart.Exercise})
        for (const QPointF &point : *curve) {
            lowest = std::min(lowest, point.y());
            highest = std::max(highest, point.y());
        }
    chart.YAxis = NiceAxisBounds(lowest, highest * 1.05);
    return chart;
}
