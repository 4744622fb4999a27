// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/StockInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

class TLocalSetInfo;

// Adding looked-up contracts to the list, the one way the CLI's add, the option board and the
// window share: the new rows go to the end of the list in one rewrite, or none when they would
// not fit.

// Whether a row of `store` has the contract code `code`.
bool ListedInStore(const TLocalSetInfo &store, const QString &code);

struct TAddToListResult {
    QList<TStockInfo> Added; // appended, in the order given
    QStringList Listed;      // codes left out: already in the list, or given twice
    // "列表最多 60 支，还能加入 k 支，需要 n 支" when the new rows would not fit: nothing added.
    QString Refused;
    // False when the store could not write the list (it has shown its message): nothing added.
    bool Written = true;
};

// Appends the rows of `rows` whose codes are new to `store`. Throws the store's exceptions
// (EListFileError) as AddStocks does.
TAddToListResult AddToList(TLocalSetInfo &store, const QList<TStockInfo> &rows);
