// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/StockInfo.h"

#include <QString>

// What the grid shows of one record before any calculation: its static columns.
struct TStockGridRecord {
    QString WarrantCode, WarrantName;
    double WarrantClose = 0, StockClose = 0, Strike = 0;
    QString StockCode, StockName;
    qint32 Rule = 0; // SFLX: the decimals of the prices and the method's name
};

TStockGridRecord StockGridRecord(const TStockInfo &stock);
