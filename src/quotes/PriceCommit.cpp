// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/PriceCommit.h"

#include "store/TableSnapshot.h"
#include "store/uXMLControl.h"

TCommitResult CommitPrices(TLocalSetInfo &Store, const std::vector<TArrivedPrices> &Arrived,
                           std::exception_ptr &Error, int &Dropped) {
    Dropped = 0;
    TTableSnapshot before(Store);
    QList<TPriceWrite> writes;
    for (const TArrivedPrices &arrived : Arrived) {
        TStockInfo &record = Store.Stocks[arrived.Index];
        if (record.QZCode != arrived.WarrantCode || record.GPCode != arrived.StockCode)
            continue;
        const TPriceWrite write{arrived.Index,
                                arrived.WarrantCode,
                                arrived.StockCode,
                                arrived.WarrantPrice.has_value(),
                                arrived.StockPrice.has_value(),
                                arrived.WarrantBase.has_value(),
                                arrived.StockBase.has_value(),
                                arrived.PreviousClose.has_value()};
        if (!write.WarrantPrice && !write.StockPrice && !write.WarrantBase && !write.StockBase &&
            !write.PreviousClose)
            continue;
        writes.append(write);
        record.ZXQZJG = arrived.WarrantPrice.value_or(record.ZXQZJG);
        record.ZXGPJG = arrived.StockPrice.value_or(record.ZXGPJG);
        if (write.WarrantBase)
            record.HYQJSJ = arrived.WarrantBase;
        if (write.StockBase)
            record.BDQSPJ = arrived.StockBase;
        if (write.PreviousClose)
            record.ZRSPJ = arrived.PreviousClose;
    }
    try {
        if (!writes.isEmpty() && !Store.SavePrices(writes, &Dropped))
            return TCommitResult::SaveRefused;
    } catch (...) {
        Error = std::current_exception();
        return TCommitResult::WriteFailed;
    }
    before.Keep();
    return TCommitResult::Written;
}
