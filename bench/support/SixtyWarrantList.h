// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/uXMLControl.h"

#include <QString>

// Makes the list file at `path` a full list, as a user's might be: the built-in warrants (the
// file is written with them when missing) and copies of them with Chinese names and their own
// codes, up to 60.
inline void FillListToSixty(const QString &path) {
    TLocalSetInfo store(path);
    store.LoadAll();
    while (store.Count < MaxStocks) {
        TStockInfo stock = store.Stocks[store.Count % 15];
        stock.QZCode = QStringLiteral("%1").arg(31000 + store.Count, 6, 10, QChar(u'0'));
        stock.QZName = QStringLiteral("五粮YGP%1").arg(store.Count);
        stock.CBJ = 1.25;
        stock.ZXQZJG = 0.987;
        stock.ZXGPJG = 12.34;
        store.AddStock(stock);
    }
}
