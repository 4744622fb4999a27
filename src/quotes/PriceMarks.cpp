// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/PriceMarks.h"

#include "common/GridModel.h"
#include "common/TradingSessions.h"

namespace {

constexpr int PriceColumns[] = {2, 3}; // by TPriceMarks::TPrice

QString TimeText(const QDateTime &At) {
    return At.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

QString FreshToolTip(const TPriceMarks::TMark &mark) {
    QString text = QStringLiteral("更新于 %1").arg(TimeText(mark.At));
    if (mark.DelayMinutes > 0)
        text += QStringLiteral("；行情约延迟%1分钟").arg(mark.DelayMinutes);
    return text;
}

} // namespace

void TPriceMarks::Set(const TStockInfo &Stock, TPrice Price, TMark Mark) {
    std::optional<TMark> &mark = m_marks[KeyOf(Stock)][Price];
    if (!Mark.At.isValid() && mark)
        Mark.At = mark->At;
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

void TPriceMarks::ShowInRow(TGridModel &Grid, int Row, const TStockInfo &Stock) const {
    for (const TPrice price : {WarrantPrice, StockPrice}) {
        const int col = PriceColumns[price];
        if (Row < 1 || Row >= Grid.RowCount() || col >= Grid.ColCount())
            return;
        const TMark *mark = Find(Stock, price);
        const bool stale = IsStale(Stock, mark);
        Grid.SetMuted(col, Row, stale || (mark && !mark->Fresh));
        QString tip;
        if (stale) {
            tip = QStringLiteral("未更新：超过两个刷新间隔没有新价格");
            if (mark && mark->At.isValid())
                tip += QStringLiteral("（上次更新 %1）").arg(TimeText(mark->At));
            if (mark && !mark->Fresh)
                tip += QStringLiteral("；") + mark->Reason;
        } else if (mark && mark->Fresh) {
            tip = FreshToolTip(*mark);
        } else if (mark) {
            tip = QStringLiteral("未更新：%1").arg(mark->Reason);
        }
        Grid.SetToolTip(col, Row, tip);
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
    for (int i = 0; i < Count && i < MaxStocks; ++i)
        ShowInRow(Grid, i + 1, Stocks[i]);
}
