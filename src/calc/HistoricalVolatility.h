// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/DailyClose.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <span>
#include <vector>

// Trading days in a year of the Shanghai and Shenzhen exchanges (242 to 244 of late), used to
// annualise the daily figures of every market.
inline constexpr int TradingDaysPerYear = 243;

// The windows shown, in returns: about one month, one quarter and one year of trading days.
inline constexpr std::array<int, 3> VolatilityWindows{20, 60, 250};
// The window whose figure fills a warrant's volatility: one quarter, 60 returns.
inline constexpr size_t FilledWindow = 1;
static_assert(VolatilityWindows[FilledWindow] == 60);
// The closes the longest window needs.
inline constexpr int VolatilityClosesNeeded = VolatilityWindows.back() + 1;

// The annualised historical volatility over the last Returns close-to-close log returns of
// Closes (oldest first), that is its last Returns + 1 closes: their sample standard deviation
// (divisor Returns - 1) times the square root of TradingDaysPerYear. Nothing when Closes holds
// fewer closes than that, or Returns is below 2.
// REQUIRES: every close is positive.
std::optional<double> HistoricalVolatility(std::span<const double> Closes, int Returns);

// The figures of every window of VolatilityWindows for one security.
struct THistoricalVolatility {
    std::array<std::optional<double>, VolatilityWindows.size()> Figures; // nothing: too few closes
    QDate LastClose; // the date of the last close; invalid when there is none
};

// The figures of one security, or why its history could not be had.
struct TVolatilityResult {
    std::optional<THistoricalVolatility> Figures;
    QString Failure; // one line for the user; empty when Figures is set
};

// The figures of every window from a daily history, oldest first.
THistoricalVolatility HistoricalVolatilities(const std::vector<TDailyClose> &Closes);

// A figure as the tables show it: "23.45%", or "数据不足" when there were too few closes.
QString VolatilityText(const std::optional<double> &Figure);
