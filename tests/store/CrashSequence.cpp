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
    case 3:
        store.Stocks[2].ZXQZJG = step;
        store.Stocks[2].ZXGPJG = step + 0.5;
        store.SavePrices(2);
        break;
    default:
        store.RemoveStock(0);
        store.SaveAllStocks();
        break;
    }
}
