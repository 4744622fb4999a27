// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StockGrid.h"

TStockGridRecord StockGridRecord(const TStockInfo &stock) {
    return {stock.QZCode, stock.QZName, stock.ZXQZJG, stock.ZXGPJG, stock.XQJG,
            stock.GPCode, stock.GPName, stock.SFLX};
}
