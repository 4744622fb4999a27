// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/ExerciseClose.h"
#include "quotes/VolatilityClient.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// What fetching the unadjusted closes of expired rows gave: the closes of each underlying that
// has them, and one line per underlying that has none ("510050.ss：<why>").
struct TExerciseHistory {
    TExerciseCloses Closes;
    QStringList Failures;
};

// Fetches the unadjusted closes of each underlying of `needed` (ExpiredUnderlyings: symbol and
// days), one request per underlying, one after another, and calls Done once with them all. With
// nothing needed it asks nothing and calls Done at once, before it returns.
void FetchExerciseHistory(TVolatilityClient &Client, const QHash<QString, int> &Needed,
                          std::function<void(const TExerciseHistory &)> Done);
