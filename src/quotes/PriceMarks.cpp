// SPDX-License-Identifier: GPL-3.0-or-later
#include "PriceMarks.h"

#include "GridModel.h"

namespace {

constexpr int PriceColumns[] = {2, 3}; // by TPriceMarks::TPrice

} // namespace

void TPriceMarks::Set(const TStockInfo &Stock, TPrice Price, TMark Mark) {
    m_marks[KeyOf(Stock)][Price] = std::move(Mark);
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
        Grid.SetMuted(col, Row, mark && !mark->Fresh);
        if (!mark)
            Grid.SetToolTip(col, Row, QString());
        else if (mark->Fresh)
            Grid.SetToolTip(col, Row,
                            QStringLiteral("更新于 %1").arg(mark->At.toString(QStringLiteral("HH:mm:ss"))));
        else
            Grid.SetToolTip(col, Row, QStringLiteral("未更新：%1").arg(mark->Reason));
    }
}

void TPriceMarks::ShowIn(TGridModel &Grid, const TStockTable &Stocks, int Count) const {
    for (int i = 0; i < Count && i < MaxStocks; ++i)
        ShowInRow(Grid, i + 1, Stocks[i]);
}
