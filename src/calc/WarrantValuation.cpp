// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/WarrantValuation.h"

#include "calc/ImpliedVolatility.h"
#include "common/InstrumentKind.h"
#include "common/NumberText.h"
#include "calc/OptionModel.h"
#include "calc/Valuation.h"
#include "calc/WarrantGreeks.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr double DaysPerYear = 365;

QString Percent(double fraction) { return FormatPercent(fraction * 100); }

QString IsoDate(const QDate &date) { return date.toString(Qt::ISODate); }

bool Finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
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

    TWarrantValuation result;
    result.Inputs = inputs;
    result.Sigma = sigma;
    result.W = W;
    result.PriceDecimals = KindOf(stock.SFLX).PriceDecimals;
    if (!PricesValid(S, W, A))
        return result;
    // The exercise date's day: the whole part of the date-time value, as the list file's dates
    // are read (the fraction is the time of day). No QDateTime: its local time would consult
    // the time zone for every warrant.
    const double exerciseDay = std::trunc(stock.XQRQ);
    if (!std::isfinite(exerciseDay) || std::fabs(exerciseDay) > 1e8 ||
        !inputs.ValuationDate.isValid()) {
        result.Outcome = TWarrantValuation::TOutcome::NoExerciseDate;
        return result;
    }
    result.ExerciseDate = QDate(1899, 12, 30).addDays(qint64(exerciseDay));
    result.Days = inputs.ValuationDate.daysTo(result.ExerciseDate);
    if (result.Days <= 0) {
        result.Outcome = TWarrantValuation::TOutcome::Expired;
        return result;
    }
    if (!(K > 0) || !Finite({S, W, K, A, r})) {
        result.Outcome = TWarrantValuation::TOutcome::InputsInvalid;
        return result;
    }
    result.Outcome = TWarrantValuation::TOutcome::Valued;
    const double T = result.Days / DaysPerYear;
    result.Call = call;
    result.S = S;
    result.K = K;
    result.T = T;
    result.A = A;

    if (sigma > 0 && std::isfinite(sigma)) {
        const double V = A * BlackScholesPrice(call, S, K, T, r, sigma);
        const double delta = A * BlackScholesDelta(call, S, K, T, r, sigma);
        if (Finite({V, delta})) {
            result.Priced = true;
            result.V = V;
            result.Delta = delta;
            result.Leverage = delta * S / W;
            result.TimeValueFigure = V - A * std::max(IntrinsicValue(stock.QZLX, S, K), 0.0);
        }
    }

    const double discount = std::exp(-r * T);
    result.Lower = A * (call ? std::max(S - K * discount, 0.0) : std::max(K * discount - S, 0.0));
    result.Upper = A * (call ? S : K * discount);
    // Within rounding of a bound the solver finds no solution either: that price says nothing
    // of the volatility.
    const TImpliedVolatility implied = result.Lower < W && W < result.Upper
                                           ? ImpliedVolatility(call, S, K, T, r, W / A)
                                           : TImpliedVolatility{TImpliedStatus::NoSolution};
    switch (implied.Status) {
    case TImpliedStatus::Solved:
        result.Implied = implied.Sigma;
        result.ImpliedVolatilityFigure = implied.Sigma * 100;
        break;
    case TImpliedStatus::NoSolution:
        result.NoSolution = true;
        result.ImpliedVolatilityFigure = TNoFigure::NoSolution;
        break;
    case TImpliedStatus::NotConverged:
        result.NotConverged = true;
        break;
    }
    return result;
}

QString TWarrantValuation::ToolTip() const {
    switch (Outcome) {
    case TOutcome::PricesInvalid:
        return QStringLiteral("价格有误：不计算期权模型");
    case TOutcome::NoExerciseDate:
        return QStringLiteral("行权日期无效：不计算期权模型");
    case TOutcome::Expired:
        return QStringLiteral("已到期或于估值日到期（行权日期 %1，估值日期 %2）")
            .arg(IsoDate(ExerciseDate), IsoDate(Inputs.ValuationDate));
    case TOutcome::InputsInvalid:
        return QStringLiteral("行权价格或利率无效：不计算期权模型");
    case TOutcome::Valued:
        break;
    }
    QStringList lines;
    if (Priced)
        lines << QStringLiteral("理论价格 V：%1").arg(FormatFixed(V, PriceDecimals))
              << QStringLiteral("Delta（× 行权比例）：%1").arg(FormatFixed(Delta, 3))
              << QStringLiteral("实际杠杆：%1").arg(FormatFixed(Leverage, 2));
    else
        lines << QStringLiteral("波动率 ≤ 0：无理论价格和时间价值");
    if (NoSolution)
        lines << QStringLiteral("隐含波动率无解：权证价格 %1 不在无套利区间 (%2, %3) 内")
                     .arg(FormatFixed(W, PriceDecimals), FormatFixed(Lower, PriceDecimals),
                          FormatFixed(Upper, PriceDecimals));
    if (NotConverged)
        lines << QStringLiteral("隐含波动率未能求出");
    lines << QStringLiteral("距行权日：%1 天").arg(Days)
          << QStringLiteral("波动率 σ：%1").arg(Percent(Sigma))
          << QStringLiteral("无风险利率 r：%1").arg(Percent(Inputs.RiskFreeRate))
          << QStringLiteral("估值日期：%1").arg(IsoDate(Inputs.ValuationDate));
    if (Priced)
        if (const TOptionGreeks greeks = Greeks(); std::isfinite(greeks.Delta))
            lines << GreeksToolTip(greeks);
    return lines.join(u'\n');
}

TOptionGreeks TWarrantValuation::Greeks() const {
    return ScaledGreeks(BlackScholesGreeks(Call, S, K, T, Inputs.RiskFreeRate, Sigma), A);
}
