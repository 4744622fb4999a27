#include "WarrantValuation.h"

#include "DateText.h"
#include "ImpliedVolatility.h"
#include "NumberText.h"
#include "OptionModel.h"
#include "Valuation.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

const QString NoValue = QStringLiteral("***");
const QString NoSolution = QStringLiteral("无解");
constexpr double DaysPerYear = 365;

QString Percent(double fraction) { return FormatPercent(fraction * 100); }

// The inputs the tooltip names last, after the figures.
QStringList InputLines(const TStockInfo &stock, const TValuationInputs &inputs, qint64 days) {
    return {QStringLiteral("距行权日：%1 天").arg(days),
            QStringLiteral("波动率 σ：%1").arg(Percent(stock.JGBDL)),
            QStringLiteral("无风险利率 r：%1").arg(Percent(inputs.RiskFreeRate)),
            QStringLiteral("估值日期：%1").arg(inputs.ValuationDate.toString(Qt::ISODate))};
}

} // namespace

TWarrantValuation ValueWarrant(const TStockInfo &stock, const TValuationInputs &inputs) {
    const double W = stock.ZXQZJG;
    const double S = stock.ZXGPJG;
    const double K = stock.XQJG;
    const double A = stock.XQBL;
    const double sigma = stock.JGBDL;
    const double r = inputs.RiskFreeRate;
    const bool call = stock.QZLX == 0;

    TWarrantValuation result{NoValue, NoValue, {}};
    if (!PricesValid(S, W, A)) {
        result.ToolTip = QStringLiteral("价格有误：不计算期权模型");
        return result;
    }
    const QDateTime exercise = FromDateTime(stock.XQRQ);
    if (!exercise.isValid() || !inputs.ValuationDate.isValid()) {
        result.ToolTip = QStringLiteral("行权日期无效：不计算期权模型");
        return result;
    }
    const qint64 days = inputs.ValuationDate.daysTo(exercise.date());
    if (days <= 0) {
        result.ToolTip = QStringLiteral("已到期或于估值日到期（行权日期 %1，估值日期 %2）")
                             .arg(exercise.date().toString(Qt::ISODate),
                                  inputs.ValuationDate.toString(Qt::ISODate));
        return result;
    }
    if (!(K > 0) || !std::isfinite(K) || !std::isfinite(r) || !std::isfinite(S) ||
        !std::isfinite(W) || !std::isfinite(A)) {
        result.ToolTip = QStringLiteral("行权价格或利率无效：不计算期权模型");
        return result;
    }
    const double T = days / DaysPerYear;
    QStringList lines;

    if (sigma > 0 && std::isfinite(sigma)) {
        const double V = A * BlackScholesPrice(call, S, K, T, r, sigma);
        const double delta = A * BlackScholesDelta(call, S, K, T, r, sigma);
        if (std::isfinite(V) && std::isfinite(delta)) {
            const double exercisable = A * std::max(IntrinsicValue(stock.QZLX, S, K), 0.0);
            result.TimeValue = FormatPrice(V - exercisable);
            lines << QStringLiteral("理论价格 V：%1").arg(FormatPrice(V))
                  << QStringLiteral("Delta（× 行权比例）：%1").arg(FormatFixed(delta, 3))
                  << QStringLiteral("实际杠杆：%1").arg(FormatFixed(delta * S / W, 2));
        }
    } else {
        lines << QStringLiteral("波动率 ≤ 0：无理论价格和时间价值");
    }

    const double discount = std::exp(-r * T);
    const double lower =
        A * (call ? std::max(S - K * discount, 0.0) : std::max(K * discount - S, 0.0));
    const double upper = A * (call ? S : K * discount);
    // Within rounding of a bound the solver finds no solution either: that price says nothing
    // of the volatility.
    const TImpliedVolatility implied = lower < W && W < upper
                                           ? ImpliedVolatility(call, S, K, T, r, W / A)
                                           : TImpliedVolatility{TImpliedStatus::NoSolution};
    switch (implied.Status) {
    case TImpliedStatus::Solved:
        result.ImpliedVolatility = Percent(implied.Sigma);
        break;
    case TImpliedStatus::NoSolution:
        result.ImpliedVolatility = NoSolution;
        lines << QStringLiteral("隐含波动率无解：权证价格 %1 不在无套利区间 (%2, %3) 内")
                     .arg(FormatPrice(W), FormatPrice(lower), FormatPrice(upper));
        break;
    case TImpliedStatus::NotConverged:
        lines << QStringLiteral("隐含波动率未能求出");
        break;
    }
    lines << InputLines(stock, inputs, days);
    result.ToolTip = lines.join(u'\n');
    return result;
}
