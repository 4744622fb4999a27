// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/BoardFigures.h"

#include "calc/ImpliedVolatility.h"
#include "common/DateText.h"
#include "common/TradingSessions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SecondsPerYear = 365.0 * 24 * 3600;
constexpr double HalfTick = 0.00005;
const QTime ExpiryClose(15, 0);

bool SameLimit(double own, double exchange) { return std::abs(own - exchange) < HalfTick; }

// Which price the volatility comes from, and that price.
std::pair<TBoardPrice, double> SolvedPrice(const TStockInfo &row, const TContractBook &book) {
    if (book.Bid && book.Ask && *book.Bid > 0 && *book.Ask > 0 && book.BidSize.value_or(0) > 0 &&
        book.AskSize.value_or(0) > 0)
        return {TBoardPrice::Mid, (*book.Bid + *book.Ask) / 2};
    // Without a volume, the source's own word that the contract traded today.
    const bool tradedToday = book.Volume ? *book.Volume > 0 : book.Traded.value_or(false);
    if (tradedToday && row.ZXQZJG > 0)
        return {TBoardPrice::Last, row.ZXQZJG};
    return {TBoardPrice::None, 0};
}

} // namespace

std::optional<double> BoardYears(const QDate &expiry, const QDateTime &now) {
    const QDateTime beijing = BeijingTime(now);
    const qint64 days = beijing.date().daysTo(expiry);
    if (days > 0)
        return days / 365.0;
    if (days < 0)
        return std::nullopt;
    const qint64 seconds = beijing.secsTo(BeijingMoment(expiry, ExpiryClose));
    if (seconds <= 0)
        return std::nullopt;
    return seconds / SecondsPerYear;
}

TContractFigures BoardContractFigures(const TStockInfo &row, const TContractBook &book,
                                      const TBoardInputs &inputs) {
    return BoardContractFigures(row, book, inputs, BoardYears(FromDateTime(row.XQRQ).date(), inputs.Now));
}

TContractFigures BoardContractFigures(const TStockInfo &row, const TContractBook &book,
                                      const TBoardInputs &inputs, std::optional<double> years) {
    TContractFigures figures;
    const bool call = row.QZLX == 0;
    const double S = inputs.FundLast;
    const double K = row.XQJG;
    figures.InTheMoney = call ? S > K : S < K;
    if (row.HYQJSJ.value_or(0) > 0 && row.BDQSPJ.value_or(0) > 0) {
        TOptionLimitInputs limits;
        limits.call = call;
        limits.S = *row.HYQJSJ;
        limits.U = *row.BDQSPJ;
        limits.K = K;
        limits.p = OptionLimitParameter(row.GPCode, inputs.LimitOverrides);
        figures.OwnLimits = CalcOptionLimits(limits);
        if (book.UpperLimit && book.LowerLimit)
            figures.LimitsAgree = SameLimit(figures.OwnLimits->upper, *book.UpperLimit) &&
                                  SameLimit(figures.OwnLimits->lower, *book.LowerLimit);
    }
    std::tie(figures.PriceUsed, figures.Price) = SolvedPrice(row, book);
    figures.Years = years;
    if (!figures.Years || !(S > 0) || !(K > 0)) {
        figures.Volatility = TBoardVolatility::NoTime;
        return figures;
    }
    if (figures.PriceUsed == TBoardPrice::None) {
        figures.Volatility = TBoardVolatility::NoPrice;
        return figures;
    }
    const double T = *figures.Years;
    figures.TimeValue = figures.Price - std::max(call ? S - K : K - S, 0.0);
    const TImpliedVolatility solved = ImpliedVolatility(call, S, K, T, inputs.Rate, figures.Price);
    if (solved.Status != TImpliedStatus::Solved) {
        figures.Volatility = TBoardVolatility::NoSolution;
        return figures;
    }
    figures.Volatility = TBoardVolatility::Solved;
    figures.Sigma = solved.Sigma;
    const TOptionGreeks greeks = BlackScholesGreeks(call, S, K, T, inputs.Rate, solved.Sigma);
    if (std::isfinite(greeks.Delta)) {
        figures.Greeks = greeks;
        figures.Leverage = greeks.Delta * S / figures.Price;
    }
    return figures;
}
