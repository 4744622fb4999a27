// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/OptionBoard.h"

#include <QAbstractTableModel>
#include <QSet>

// The option board's table: the calls' columns, the strike, the puts' columns (the same columns
// on both sides, the calls' mirrored so that 买价 stands next to the strike on both sides), a
// row per line of the board. Cells of in-the-money contracts are shaded; the line nearest the
// fund's price has its strike bold on a yellow ground; an adjusted line's strike says its flag
// and unit on a violet ground; contracts in the list are written in blue with "已在列表中" in
// their tooltips; a contract whose limits disagree with the exchange's has its 最新价, 涨停价 and
// 跌停价 cells on a red ground; stale figures (a refresh failed) are grey.
class TOptionBoardModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetBoard(TOptionBoard board);
    void SetColumns(QList<TBoardColumn> columns);
    void SetListed(QSet<QString> codes);
    void SetStale(bool stale);
    const TOptionBoard &Board() const { return m_board; }
    const QList<TBoardColumn> &Columns() const { return m_columns; }
    bool Stale() const { return m_stale; }

    // The contract of a cell: the call left of the strike, the put right of it; none for the
    // strike column or a side without one.
    const TBoardContract *ContractAt(const QModelIndex &index) const;
    int StrikeColumn() const { return static_cast<int>(m_columns.size()); }
    // The board column of a cell's table column; none for the strike.
    std::optional<TBoardColumn> ColumnAt(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QColor InTheMoneyColor();
    static QColor NearestColor();
    static QColor AdjustedColor();
    static QColor DisagreementColor();
    static QColor ListedColor();
    static QColor StaleColor();

private:
    QVariant StrikeData(const TBoardLine &line, int row, int role) const;

    TOptionBoard m_board;
    QList<TBoardColumn> m_columns = DefaultBoardColumns();
    QSet<QString> m_listed;
    bool m_stale = false;
};
