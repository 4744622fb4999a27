// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StockInfo.h"

#include <QString>
#include <QTime>

#include <array>
#include <map>
#include <optional>
#include <utility>

class TGridModel;

// What the last quote refresh says of each price it asked for: fetched at a time, or kept as it
// was with the reason. A mark belongs to the warrant (its pair of codes), not to a grid row, so
// it follows the warrant when rows above it come or go. Marks live in memory only.
class TPriceMarks {
public:
    enum TPrice { WarrantPrice, StockPrice };
    struct TMark {
        bool Fresh = false; // the price arrived
        QTime At;           // when it arrived
        QString Reason;     // why it did not, as the status bar says it
    };

    void Clear() { m_marks.clear(); }
    void Set(const TStockInfo &Stock, TPrice Price, TMark Mark);
    // Forgets both marks of Stock's warrant (its prices were written by hand).
    void Forget(const TStockInfo &Stock);
    const TMark *Find(const TStockInfo &Stock, TPrice Price) const;

    // Shows the marks of grid row `Row`, which holds Stock: price columns 2 and 3 get the tooltip
    // "更新于 HH:MM:SS" for a fresh price and are muted with the tooltip "未更新：<reason>" for a
    // kept one; a price without a mark gets neither.
    void ShowInRow(TGridModel &Grid, int Row, const TStockInfo &Stock) const;
    // ShowInRow for grid rows 1 to Count, holding records 0 to Count - 1.
    void ShowIn(TGridModel &Grid, const TStockTable &Stocks, int Count) const;

private:
    using TKey = std::pair<QString, QString>; // warrant code, stock code
    static TKey KeyOf(const TStockInfo &Stock) { return {Stock.QZCode, Stock.GPCode}; }

    std::map<TKey, std::array<std::optional<TMark>, 2>> m_marks;
};
