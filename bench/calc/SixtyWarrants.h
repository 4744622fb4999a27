// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/DateText.h"
#include "grid/GridPass.h"

#include <QTemporaryDir>

#include <memory>

// The option model's valuation date; every warrant has 30 days to 2 years left.
inline const QDate ValuationDay(2005, 8, 1);

// A store of 60 warrants with varied prices, calls and puts under both rules; every fifth
// warrant has no warrant price, so the failing path is measured too.
class SixtyWarrants {
public:
    SixtyWarrants() {
        store = std::make_unique<TLocalSetInfo>(dir.filePath(QString::fromLatin1(ListFileName)));
        store->Count = MaxStocks;
        for (int i = 0; i < MaxStocks; ++i) {
            TStockInfo &stock = store->Stocks[i];
            stock.QZCode = QString::number(580000 + i);
            stock.QZName = QStringLiteral("权证%1").arg(i);
            stock.GPCode = QString::number(600000 + i);
            stock.GPName = QStringLiteral("正股%1").arg(i);
            stock.QZLX = i % 2;
            stock.SFLX = i % 3 == 0 ? 1 : 0;
            stock.ZXGPJG = 3.33 + 0.17 * i;
            stock.ZXQZJG = i % 5 == 4 ? 0 : 0.162 + 0.031 * i;
            stock.XQJG = 4 + 0.05 * i;
            stock.XQBL = i % 4 == 0 ? 0.5 : 1;
            stock.JGBDL = 0.2 + 0.01 * i;
            stock.XQRQ = ToDateTime(QDateTime(ValuationDay.addDays(30 + 12 * i), QTime(0, 0)));
        }
        FillStockGrid(grid, *store, store->Count);
    }

    QTemporaryDir dir;
    std::unique_ptr<TLocalSetInfo> store;
    TGridModel grid;
};

