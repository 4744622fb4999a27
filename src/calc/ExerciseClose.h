// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/DailyClose.h"
#include "common/StockInfo.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The underlying's price an expired contract is exercised at, taken from the underlying's
// unadjusted daily closes (an adjusted close is not a price anybody traded at, so no exercise is
// settled at it). A mainland contract: the close on its exercise date. A Hong Kong warrant or
// bull/bear contract (the row's market is Hong Kong's): the average of the five closes before
// its expiry, as such warrants settle in cash.

// The most trading days one history request may ask (the gateway's limit).
inline constexpr int ExerciseHistoryMostDays = 1000;

// Whether the row's exercise price is the five closes' average (Hong Kong's rows).
bool ExercisedAtFiveCloseAverage(const TStockInfo &stock);

// The price from `closes` (unadjusted, oldest first); nothing when they lack the exercise date's
// close or, for Hong Kong, one of the five before it.
std::optional<double> ExerciseCloseOf(const TStockInfo &stock, const std::vector<TDailyClose> &closes);

// The quote symbol of each underlying of records 0..count-1 held (CCSL ≠ 0) whose exercise date lies
// before `today`, with the trading days of history that reach back to it (calendar days to today,
// more than enough trading days, plus the week before for Hong Kong's five), at most
// ExerciseHistoryMostDays. Empty when no held row has expired: then nothing is fetched.
QHash<QString, int> ExpiredUnderlyings(const TStockTable &stocks, int count, const QDate &today);

// The quote symbol of a row's underlying (its kind's form of GPCode); empty without a code.
QString UnderlyingSymbol(const TStockInfo &stock);

// The unadjusted closes fetched for expired rows, by the underlying's quote symbol.
using TExerciseCloses = QHash<QString, std::vector<TDailyClose>>;

// TPositionInputs::ExerciseClose reading `closes` (which must outlive it): a row's price from its
// underlying's closes, nothing when they were not fetched or lack it.
std::function<std::optional<double>(const TStockInfo &)> ExerciseCloseFrom(const TExerciseCloses &closes);
