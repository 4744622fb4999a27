// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/PriceMarks.h"

#include "grid/GridModel.h"
#include "common/TradingSessions.h"

namespace {

constexpr TGridColumn PriceColumns[] = {TGridColumn::WarrantClose, TGridColumn::StockClose}; // by TPrice

} // namespace

void TPriceMarks::Set(const TStockInfo &Stock, TPrice Price, TMark Mark) {
    std::optional<TMark> &mark = m_marks[KeyOf(Stock)][Price];
    if (!Mark.At.isValid() && mark) {
        Mark.At = mark->At;
        Mark.QuoteTime = mark->QuoteTime;
    }
    mark = std::move(Mark);
}

void TPriceMarks::Forget(const TStockInfo &Stock) {
    m_marks.erase(KeyOf(Stock));
}

const TPriceMarks::TMark *TPriceMarks::Find(const TStockInfo &Stock, TPrice Price) const {
    const auto found = m_marks.find(KeyOf(Stock));
    if (found == m_marks.end() || !found->second[Price])
        return nullptr;
    return &*found->second[Price];
}

TPriceMarkState TPriceMarks::State(const TStockInfo &Stock, TPrice Price) const {
    using TLast = TPriceMarkState::TLastRequest;
    const TMark *mark = Find(Stock, Price);
    TPriceMarkState state;
    state.Stale = IsStale(Stock, mark);
    if (mark) {
        state.Last = mark->Fresh ? TLast::Fetched : TLast::Failed;
        state.At = mark->At;
        state.Reason = mark->Reason;
        state.DelayMinutes = mark->DelayMinutes;
        state.QuoteTime = mark->QuoteTime;
    }
    state.Now = m_clock();
    return state;
}

void TPriceMarks::ShowInRow(TGridModel &Grid, int Row, const TStockInfo &Stock) const {
    for (const TPrice price : {WarrantPrice, StockPrice}) {
        const TGridColumn col = PriceColumns[price];
        if (Row < 1 || Row >= Grid.RowCount() || ColumnIndex(col) >= Grid.ColCount())
            return;
        Grid.ShowPriceMark(col, Row, State(Stock, price));
    }
}

bool TPriceMarks::IsStale(const TStockInfo &Stock, const TMark *Mark) const {
    if (!m_staleRule)
        return false;
    const QDateTime &now = m_staleRule->Now;
    const std::optional<TSession> session = SessionAt(MarketOfRule(Stock.SFLX), now);
    if (!session)
        return false;
    // A price counts as awaited from the session's start at the earliest: before it, none came.
    const QDateTime last = Mark && Mark->At.isValid() ? Mark->At : m_staleRule->Since;
    const QDateTime awaited = qMax(last, BeijingMoment(BeijingTime(now).date(), session->Start));
    return awaited.secsTo(now) > 2 * m_staleRule->Interval.count();
}

void TPriceMarks::ShowIn(TGridModel &Grid, const TStockTable &Stocks, int Count) const {
    const TGridModel::TChangeBatch batch(Grid);
    for (int i = 0; i < Count && i < MaxStocks; ++i)
        ShowInRow(Grid, i + 1, Stocks[i]);
}
