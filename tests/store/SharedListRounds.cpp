// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedListRounds.h"

#include <QList>

#include <algorithm>

namespace {

int RowOf(const TLocalSetInfo &store, const std::function<bool(const QString &code)> &wanted) {
    for (int i = 0; i < store.Count; ++i)
        if (wanted(store.Stocks[i].QZCode))
            return i;
    return -1;
}

} // namespace

TStockInfo SharedWarrant(const QString &code) {
    TStockInfo stock;
    stock.QZCode = code;
    stock.QZName = QStringLiteral("权证") + code;
    stock.GPCode = QStringLiteral("600000");
    stock.GPName = QStringLiteral("浦发银行");
    stock.XQJG = 10;
    stock.XQRQ = 47000;
    stock.XQBL = 1;
    stock.JGBDL = 0.3;
    return stock;
}

void WriteSharedList(const QString &path) {
    TLocalSetInfo store(path);
    store.Count = 0;
    for (int i = 0; i < std::max(SharedListKept, SharingRounds); ++i) {
        if (i < SharedListKept)
            store.Stocks[store.Count++] = SharedWarrant(QString::number(800000 + i));
        if (i < SharingRounds)
            store.Stocks[store.Count++] = SharedWarrant(QString::number(900000 + i));
    }
    store.SaveAllStocks();
}

QString AddedCode(int id, int round) { return QStringLiteral("7%1%2").arg(id).arg(round, 4, 10, QChar(u'0')); }

double PriceFor(const QString &code, int round) { return code.toInt() + (round + 1) / 1000.0; }

bool RunSharingRounds(TLocalSetInfo &store, TSharingRole role, int id) {
    for (int round = 0; round < SharingRounds; ++round) {
        switch (role) {
        case TSharingRole::Add:
            if (!store.AddStock(SharedWarrant(AddedCode(id, round))))
                return false;
            break;
        case TSharingRole::Remove: {
            const int row = RowOf(store, [](const QString &code) { return code.startsWith(u'9'); });
            if (row < 0 || !store.RemoveStocks({row}))
                return false;
            break;
        }
        case TSharingRole::Edit: {
            const int row = RowOf(store, [](const QString &code) { return code == QStringLiteral("800000"); });
            if (row < 0)
                return false;
            store.Stocks[row].CBJ = round + 1;
            if (!store.SaveStock(row))
                return false;
            break;
        }
        case TSharingRole::Prices: {
            QList<TPriceWrite> writes;
            for (int i = 0; i < store.Count; ++i) {
                TStockInfo &stock = store.Stocks[i];
                stock.ZXQZJG = PriceFor(stock.QZCode, round);
                writes.append({i, stock.QZCode, stock.GPCode, true, false});
            }
            if (!store.SavePrices(writes))
                return false;
            break;
        }
        }
    }
    return true;
}
