// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grid/GridColumn.h"
#include "grid/GridValues.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The warrant grid's texts, addressed like a string grid: Cell(col, row) with column 0 the fixed
// index column and row 0 the fixed header row. Views see the fixed row and column as their
// headers: model row r is grid row r + 1, model column c is grid column c + 1.
// Beside the texts each row keeps the typed values they were made from (TGridRowValues), written
// by ShowRecord, ShowPrice, ShowPriceMark and ShowCalculation, which make the texts with the grid's
// formatter (GridFormat.h): views that compute or sort read those numbers, never the texts.
class TGridModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TGridModel(QObject *parent = nullptr);

    int ColCount() const { return m_colCount; }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // Rows added at the end are empty; rows beyond the new count are dropped. Texts of the
    // rows kept stay as they are.
    void SetColCount(int count);
    void SetRowCount(int count);

    // An empty text for a cell outside the grid.
    QString Cell(int col, int row) const;
    QString Cell(TGridColumn col, int row) const { return Cell(ColumnIndex(col), row); }
    // Sets the text alone: the row's typed values stay as they are.
    // REQUIRES: the cell lies inside the grid.
    void SetCell(int col, int row, const QString &text);
    void SetCell(TGridColumn col, int row, const QString &text) { SetCell(ColumnIndex(col), row, text); }

    // The typed writers, each setting the values of its columns and their texts.
    // REQUIRES: row 1 or more inside the grid, of StockGridColumns columns.
    // The record's static columns: the index, the name, both prices, the strike, the stock, the
    // method.
    void ShowRecord(int row, TStockGridRecord record);
    // A price the refresh fetched. REQUIRES: `col` is WarrantClose or StockClose.
    void ShowPrice(TGridColumn col, int row, double price, qint32 rule);
    // The refresh's mark of a price: the cell's muting and tooltip. REQUIRES: as ShowPrice.
    void ShowPriceMark(TGridColumn col, int row, const TPriceMarkState &mark);
    // One calculation pass's result: the index, both prices (of `stock`), the limits and every
    // measure; the time value's and implied volatility's tooltip is the model's, the name's and
    // the limits' the distance to the call level (CallLevelToolTip).
    void ShowCalculation(int row, TRowCalculation &&calculation, const TStockInfo &stock);

    // The typed values of a grid row; nullptr outside the grid and for the header row.
    const TGridRowValues *RowValues(int row) const;
    // The cell's figure: a number, or why there is none; nothing for a column without figures
    // (the texts) and for a cell no typed writer has filled.
    std::optional<TFigure> Figure(TGridColumn col, int row) const;
    // The cell's number, when its figure is one.
    std::optional<double> Number(TGridColumn col, int row) const;

    // A cell's tooltip, shown by views as Qt::ToolTipRole (the header row's as the column
    // header's); empty for none and for a cell outside the grid. Rows and columns keep their
    // tooltips as they keep their texts. A tooltip may be given as a function that makes its
    // text when a view asks for it, so that a pass over every row formats none of them. Views
    // ask each time they show one: setting a tooltip emits no change signal.
    using TToolTipMaker = std::function<QString()>;
    QString ToolTip(int col, int row) const;
    QString ToolTip(TGridColumn col, int row) const { return ToolTip(ColumnIndex(col), row); }
    // REQUIRES: the cell lies inside the grid.
    void SetToolTip(int col, int row, const QString &text);
    void SetToolTip(int col, int row, TToolTipMaker maker);
    void SetToolTip(TGridColumn col, int row, const QString &text) { SetToolTip(ColumnIndex(col), row, text); }

    // A muted cell holds a text that may be stale (a price the last refresh could not fetch);
    // views draw it in a muted colour. Model data answers MutedRole with true for such a cell.
    // Rows and columns keep the mark as they keep their texts.
    static constexpr int MutedRole = Qt::UserRole + 1;
    // Every cell of a bull/bear contract's row answers CallDistanceRole with its distance to the
    // call level (a fraction; none without one) and CalledRole with whether it was called
    // (calc/CallLevel.h), as the last calculation pass found.
    static constexpr int CallDistanceRole = Qt::UserRole + 2;
    static constexpr int CalledRole = Qt::UserRole + 3;
    bool Muted(int col, int row) const;
    // REQUIRES: the cell lies inside the grid.
    void SetMuted(int col, int row, bool muted);

    // While a batch lives, the model collects what changed and tells its views when the outermost
    // batch ends: one dataChanged over the changed cells and one headerDataChanged per header. A
    // fill of every row would otherwise send the views a signal for each of its cells.
    class TChangeBatch {
    public:
        explicit TChangeBatch(TGridModel &grid) : m_grid(grid) { ++m_grid.m_batchDepth; }
        ~TChangeBatch();
        TChangeBatch(const TChangeBatch &) = delete;
        TChangeBatch &operator=(const TChangeBatch &) = delete;

    private:
        TGridModel &m_grid;
    };

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // The first and last index of a run of model rows, columns or header sections.
    struct TSpan {
        int First = -1;
        int Last = -1;
        bool IsEmpty() const { return First < 0; }
        void Add(int first, int last);
    };
    // A change of model cells (`roles` of them) or of a header's sections: told at once, or
    // collected while a batch lives.
    void CellsChanged(int firstRow, int lastRow, int firstCol, int lastCol, const QList<int> &roles);
    void HeaderChanged(Qt::Orientation orientation, int section);
    void EmitCollectedChanges();

    int m_batchDepth = 0;
    TSpan m_changedRows, m_changedCols, m_changedColumnHeaders, m_changedRowHeaders;
    QList<int> m_changedRoles;

    int m_colCount = 0;
    QList<QStringList> m_rows; // m_rows[row][col]
    QList<QList<TToolTipMaker>> m_toolTips; // same shape as m_rows; empty: none
    QList<QList<bool>> m_muted;              // same shape as m_rows
    QList<TGridRowValues> m_values;          // one per row; the header row's stays empty
};
