// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/StockInfo.h"
#include "common/TradingSessions.h"
#include "grid/GridValues.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <utility>

class TGridModel;

// What the last quote refresh that asked for a price says of it: fetched at a time, or kept as it
// was with the reason. A mark belongs to the warrant (its pair of codes), not to a grid row, so
// it follows the warrant when rows above it come or go. Marks live in memory only.
//
// While automatic refresh runs (a stale rule is set), a price of a row whose market is in session
// that has not arrived for more than two refresh intervals of that session is muted too, with the
// tooltip "未更新：超过两个刷新间隔没有新价格（上次更新 HH:MM:SS）" (Beijing time).
class TPriceMarks {
public:
    enum TPrice { WarrantPrice, StockPrice };
    struct TMark {
        bool Fresh = false; // the last request for the price brought it
        QDateTime At;       // when the price last arrived; invalid when it never did
        QString Reason;     // why the last request did not bring it, as the status bar says it
        int DelayMinutes = 0; // of a fresh price, as the quote server said
        // The price's own time, as the quote server said; a failed request keeps the one of the
        // price it keeps.
        std::optional<QDateTime> QuoteTime{};
    };
    struct TStaleRule {
        QDateTime Now;
        std::chrono::seconds Interval;
        // Since when a price that never arrived is awaited (automatic refresh was switched on).
        QDateTime Since;
    };

    // Sets the mark of Stock's price; a failed request keeps the time the price last arrived and
    // the price's own time.
    void Set(const TStockInfo &Stock, TPrice Price, TMark Mark);
    // Forgets both marks of Stock's warrant (its prices were written by hand).
    void Forget(const TStockInfo &Stock);
    const TMark *Find(const TStockInfo &Stock, TPrice Price) const;

    // What the marks read as now, to tell whether a time is of today.
    void SetClock(TClock Clock) { m_clock = std::move(Clock); }
    // Staleness is judged by Rule from now on; none: never.
    void SetStaleRule(std::optional<TStaleRule> Rule) { m_staleRule = std::move(Rule); }

    // What the marks say of Stock's price now: fetched or failed, stale or not.
    TPriceMarkState State(const TStockInfo &Stock, TPrice Price) const;

    // Shows the marks of grid row `Row`, which holds Stock (TGridModel::ShowPriceMark): price
    // columns 2 and 3 get the tooltip "更新于 HH:MM:SS" for a fresh price and are muted with the
    // tooltip "未更新：<reason>；上次更新 HH:MM" for a kept one, either followed by "；行情时间
    // YYYY-MM-DD HH:MM:SS" when the server gave the price's own time; a price without a mark gets
    // neither. A stale price is muted with the stale tooltip. The texts are PriceMarkToolTip's
    // (GridFormat.h): Beijing time, with the date when it is not today.
    void ShowInRow(TGridModel &Grid, int Row, const TStockInfo &Stock) const;
    // ShowInRow for grid rows 1 to Count, holding records 0 to Count - 1.
    void ShowIn(TGridModel &Grid, const TStockTable &Stocks, int Count) const;

private:
    using TKey = std::pair<QString, QString>; // warrant code, stock code
    static TKey KeyOf(const TStockInfo &Stock) { return {Stock.QZCode, Stock.GPCode}; }

    bool IsStale(const TStockInfo &Stock, const TMark *Mark) const;

    std::map<TKey, std::array<std::optional<TMark>, 2>> m_marks;
    std::optional<TStaleRule> m_staleRule;
    TClock m_clock = SystemClock;
};
