// SPDX-License-Identifier: GPL-3.0-or-later
#include "CrashSequence.h"

namespace {

TStockInfo NumberedWarrant(int step) {
    TStockInfo stock;
    stock.QZCode = QStringLiteral("0310%1").arg(step, 2, 10, QLatin1Char('0'));
    stock.QZName = QStringLiteral("步骤%1").arg(step);
    stock.GPCode = QStringLiteral("000629");
    stock.GPName = QStringLiteral("新钢钒");
    stock.XQJG = 2.5;
    stock.XQBL = 1;
    stock.CBJ = step;
    stock.PriceValid = true;
    return stock;
}

} // namespace

void RunCrashStep(TLocalSetInfo &store, int step) {
    switch (step % 5) {
    case 0:
        store.SetRiskFreeRate(0.01 + step / 1000.0);
        break;
    case 1:
        store.AddStock(NumberedWarrant(step));
        break;
    case 2:
        store.Stocks[1].CBJ = step;
        store.SaveStock(1);
        break;
    case 3: {
        // The quote refresh's group commit in one rewrite: three warrants' prices, of the
        // fourth only the warrant's and of the fifth only the stock's (their other requests
        // failed: the record still holds the price the file has).
        for (int index = 2; index <= 4; ++index) {
            store.Stocks[index].ZXQZJG = step + index;
            store.Stocks[index].ZXGPJG = step + index + 0.5;
        }
        const auto writeOf = [&](int index, bool warrantPrice, bool stockPrice) {
            return TPriceWrite{index, store.Stocks[index].QZCode, store.Stocks[index].GPCode, warrantPrice, stockPrice};
        };
        store.SavePrices(QList<TPriceWrite>{writeOf(2, true, true), writeOf(3, true, false), writeOf(4, false, true)});
        break;
    }
    default:
        store.RemoveStock(0);
        store.SaveAllStocks();
        break;
    }
}
