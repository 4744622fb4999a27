// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/AddByCode.h"

#include "store/uXMLControl.h"

#include <algorithm>

bool ListedInStore(const TLocalSetInfo &store, const QString &code) {
    return std::any_of(store.Stocks.begin(), store.Stocks.begin() + store.Count,
                       [&code](const TStockInfo &stock) { return stock.QZCode.trimmed() == code; });
}

TAddToListResult AddToList(TLocalSetInfo &store, const QList<TStockInfo> &rows) {
    TAddToListResult result;
    QList<TStockInfo> added;
    for (const TStockInfo &row : rows) {
        const QString code = row.QZCode.trimmed();
        const bool known = ListedInStore(store, code) ||
                           std::any_of(added.begin(), added.end(),
                                       [&code](const TStockInfo &other) { return other.QZCode.trimmed() == code; });
        if (!known)
            added.append(row);
        else if (!result.Listed.contains(code))
            result.Listed << code;
    }
    const int room = MaxStocks - store.Count;
    if (added.size() > room) {
        result.Refused = QStringLiteral("列表最多 %1 支，还能加入 %2 支，需要 %3 支")
                             .arg(MaxStocks)
                             .arg(room)
                             .arg(added.size());
        return result;
    }
    if (!added.isEmpty() && !store.AddStocks(added)) {
        result.Written = false;
        return result;
    }
    result.Added = std::move(added);
    return result;
}
