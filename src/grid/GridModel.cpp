// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/GridModel.h"

#include "grid/GridFormat.h"

#include <utility>

TGridModel::TGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void TGridModel::SetColCount(int count) {
    count = qMax(0, count);
    if (count == m_colCount)
        return;
    beginResetModel();
    m_colCount = count;
    for (QStringList &row : m_rows)
        row.resize(count);
    for (QList<TToolTipMaker> &row : m_toolTips)
        row.resize(count);
    for (QList<bool> &row : m_muted)
        row.resize(count);
    endResetModel();
}

void TGridModel::SetRowCount(int count) {
    count = qMax(0, count);
    const int old = RowCount();
    if (count == old)
        return;
    // Grid row n is model row n - 1; the header row is no model row.
    const int oldModelRows = qMax(0, old - 1);
    const int newModelRows = qMax(0, count - 1);
    if (newModelRows > oldModelRows)
        beginInsertRows({}, oldModelRows, newModelRows - 1);
    else if (newModelRows < oldModelRows)
        beginRemoveRows({}, newModelRows, oldModelRows - 1);
    const bool headerAppears = old == 0 && count > 0;
    const bool headerGoes = old > 0 && count == 0;
    if (count > old) {
        while (m_rows.size() < count) {
            m_rows.append(QStringList(m_colCount, QString()));
            m_toolTips.append(QList<TToolTipMaker>(m_colCount));
            m_muted.append(QList<bool>(m_colCount, false));
            m_values.append(TGridRowValues());
        }
    } else {
        m_rows.resize(count);
        m_toolTips.resize(count);
        m_muted.resize(count);
        m_values.resize(count);
    }
    if (newModelRows > oldModelRows)
        endInsertRows();
    else if (newModelRows < oldModelRows)
        endRemoveRows();
    if (headerAppears || headerGoes)
        emit headerDataChanged(Qt::Horizontal, 0, qMax(0, m_colCount - 2));
}

QString TGridModel::Cell(int col, int row) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= m_colCount)
        return {};
    return m_rows[row][col];
}

void TGridModel::SetCell(int col, int row, const QString &text) {
    Q_ASSERT(row >= 0 && row < RowCount() && col >= 0 && col < m_colCount);
    if (m_rows[row][col] == text)
        return;
    m_rows[row][col] = text;
    if (row == 0 && col >= 1)
        HeaderChanged(Qt::Horizontal, col - 1);
    else if (col == 0 && row >= 1)
        HeaderChanged(Qt::Vertical, row - 1);
    else if (row >= 1 && col >= 1)
        CellsChanged(row - 1, row - 1, col - 1, col - 1, {Qt::DisplayRole});
}

void TGridModel::TSpan::Add(int first, int last) {
    First = IsEmpty() ? first : qMin(First, first);
    Last = qMax(Last, last);
}

void TGridModel::CellsChanged(int firstRow, int lastRow, int firstCol, int lastCol,
                              const QList<int> &roles) {
    if (m_batchDepth == 0) {
        emit dataChanged(index(firstRow, firstCol), index(lastRow, lastCol), roles);
        return;
    }
    m_changedRows.Add(firstRow, lastRow);
    m_changedCols.Add(firstCol, lastCol);
    for (const int role : roles)
        if (!m_changedRoles.contains(role))
            m_changedRoles << role;
}

void TGridModel::HeaderChanged(Qt::Orientation orientation, int section) {
    if (m_batchDepth == 0) {
        emit headerDataChanged(orientation, section, section);
        return;
    }
    (orientation == Qt::Horizontal ? m_changedColumnHeaders : m_changedRowHeaders).Add(section, section);
}

TGridModel::TChangeBatch::~TChangeBatch() {
    if (--m_grid.m_batchDepth == 0)
        m_grid.EmitCollectedChanges();
}

void TGridModel::EmitCollectedChanges() {
    // Rows or columns may have gone since their change was collected.
    const int rows = rowCount();
    const int cols = columnCount();
    const TSpan changedRows = std::exchange(m_changedRows, {});
    const TSpan changedCols = std::exchange(m_changedCols, {});
    const TSpan columnHeaders = std::exchange(m_changedColumnHeaders, {});
    const TSpan rowHeaders = std::exchange(m_changedRowHeaders, {});
    const QList<int> roles = std::exchange(m_changedRoles, {});
    if (!changedRows.IsEmpty() && changedRows.First < rows && changedCols.First < cols)
        emit dataChanged(index(changedRows.First, changedCols.First),
                         index(qMin(changedRows.Last, rows - 1), qMin(changedCols.Last, cols - 1)), roles);
    if (!columnHeaders.IsEmpty() && columnHeaders.First < cols)
        emit headerDataChanged(Qt::Horizontal, columnHeaders.First, qMin(columnHeaders.Last, cols - 1));
    if (!rowHeaders.IsEmpty() && rowHeaders.First < rows)
        emit headerDataChanged(Qt::Vertical, rowHeaders.First, qMin(rowHeaders.Last, rows - 1));
}

QString TGridModel::ToolTip(int col, int row) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= m_colCount || !m_toolTips[row][col])
        return {};
    return m_toolTips[row][col]();
}

void TGridModel::SetToolTip(int col, int row, const QString &text) {
    SetToolTip(col, row, text.isEmpty() ? TToolTipMaker() : TToolTipMaker([text] { return text; }));
}

void TGridModel::SetToolTip(int col, int row, TToolTipMaker maker) {
    Q_ASSERT(row >= 0 && row < RowCount() && col >= 0 && col < m_colCount);
    m_toolTips[row][col] = std::move(maker);
}

bool TGridModel::Muted(int col, int row) const {
    return row >= 0 && row < RowCount() && col >= 0 && col < m_colCount && m_muted[row][col];
}

void TGridModel::SetMuted(int col, int row, bool muted) {
    Q_ASSERT(row >= 0 && row < RowCount() && col >= 0 && col < m_colCount);
    if (m_muted[row][col] == muted)
        return;
    m_muted[row][col] = muted;
    if (row >= 1 && col >= 1)
        CellsChanged(row - 1, row - 1, col - 1, col - 1, {MutedRole});
}

int TGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : qMax(0, RowCount() - 1);
}

int TGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : qMax(0, m_colCount - 1);
}

QVariant TGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return Cell(index.column() + 1, index.row() + 1);
    if (role == Qt::ToolTipRole) {
        const QString tip = ToolTip(index.column() + 1, index.row() + 1);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role == MutedRole)
        return Muted(index.column() + 1, index.row() + 1);
    if (role == CallDistanceRole || role == CalledRole) {
        const TGridRowValues *values = RowValues(index.row() + 1);
        if (!values || !values->Calculation || !values->Calculation->CallLevel.Distance)
            return {};
        const TCallLevelState &state = values->Calculation->CallLevel;
        return role == CalledRole ? QVariant(state.Called) : QVariant(*state.Distance);
    }
    return {};
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal) {
        const QString tip = ToolTip(section + 1, 0);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? Cell(section + 1, 0) : Cell(0, section + 1);
}

void TGridModel::ShowRecord(int row, TStockGridRecord record) {
    Q_ASSERT(row >= 1 && row < RowCount() && m_colCount >= StockGridColumns);
    using enum TGridColumn;
    SetCell(Index, row, IndexText(row));
    SetCell(WarrantName, row, WarrantNameText(record));
    SetCell(WarrantClose, row, PriceText(record.WarrantClose, record.Rule));
    SetCell(StockClose, row, PriceText(record.StockClose, record.Rule));
    SetCell(Strike, row, PriceText(record.Strike, record.Rule));
    SetCell(StockInfo, row, StockInfoText(record));
    SetCell(Method, row, MethodText(record.Rule));
    TGridRowValues &values = m_values[row];
    values.Rule = record.Rule;
    values.WarrantClose = record.WarrantClose;
    values.StockClose = record.StockClose;
    values.Record = std::move(record);
}

void TGridModel::ShowPrice(TGridColumn col, int row, double price, qint32 rule) {
    Q_ASSERT(row >= 1 && row < RowCount());
    Q_ASSERT(col == TGridColumn::WarrantClose || col == TGridColumn::StockClose);
    TGridRowValues &values = m_values[row];
    values.Rule = rule;
    (col == TGridColumn::WarrantClose ? values.WarrantClose : values.StockClose) = price;
    SetCell(col, row, PriceText(price, rule));
}

void TGridModel::ShowPriceMark(TGridColumn col, int row, const TPriceMarkState &mark) {
    Q_ASSERT(row >= 1 && row < RowCount());
    Q_ASSERT(col == TGridColumn::WarrantClose || col == TGridColumn::StockClose);
    TGridRowValues &values = m_values[row];
    (col == TGridColumn::WarrantClose ? values.WarrantMark : values.StockMark) = mark;
    SetMuted(ColumnIndex(col), row, PriceMarkMutes(mark));
    SetToolTip(col, row, PriceMarkToolTip(mark));
}

void TGridModel::ShowCalculation(int row, TRowCalculation &&calculation, const TStockInfo &stock) {
    Q_ASSERT(row >= 1 && row < RowCount() && m_colCount >= StockGridColumns);
    const qint32 rule = stock.SFLX;
    const int decimals = RowPriceDecimals(rule);
    const auto price = [decimals](const TFigure &figure) {
        return FigureText(figure, TFigureKind::Price, decimals);
    };
    const auto percent = [decimals](const TFigure &figure) {
        return FigureText(figure, TFigureKind::Percent, decimals);
    };
    using enum TGridColumn;
    SetCell(Index, row, IndexText(row));
    SetCell(WarrantClose, row, price(stock.ZXQZJG));
    SetCell(StockClose, row, price(stock.ZXGPJG));
    SetCell(Rise, row, percent(calculation.Rise));
    SetCell(Upper, row, price(calculation.Upper));
    SetCell(Lower, row, price(calculation.Lower));
    SetCell(Intrinsic, row, price(calculation.Intrinsic));
    SetCell(TimeValue, row, price(calculation.TimeValue));
    SetCell(Deviation, row, price(calculation.Deviation));
    SetCell(Leverage, row, percent(calculation.Leverage));
    SetCell(Premium, row, percent(calculation.Premium));
    SetCell(ImpliedVolatility, row, percent(calculation.ImpliedVolatility));
    // Off, both cells have no tooltip, as before the model existed.
    SetToolTip(ColumnIndex(TimeValue), row, calculation.ModelToolTip);
    SetToolTip(ColumnIndex(ImpliedVolatility), row, std::move(calculation.ModelToolTip));
    const QString callLevel = CallLevelToolTip(calculation.CallLevel);
    for (const TGridColumn col : {WarrantName, Rise, Upper, Lower})
        SetToolTip(col, row, callLevel);
    TGridRowValues &values = m_values[row];
    const bool hadCallLevel = values.Calculation && values.Calculation->CallLevel.Distance;
    values.Rule = rule;
    values.WarrantClose = stock.ZXQZJG;
    values.StockClose = stock.ZXGPJG;
    values.Calculation = std::move(calculation);
    // The whole row's colour follows its call level, which no text carries.
    if (hadCallLevel || values.Calculation->CallLevel.Distance)
        CellsChanged(row - 1, row - 1, 0, m_colCount - 2, {CallDistanceRole, CalledRole});
}

const TGridRowValues *TGridModel::RowValues(int row) const {
    return row >= 1 && row < RowCount() ? &m_values[row] : nullptr;
}

std::optional<TFigure> TGridModel::Figure(TGridColumn col, int row) const {
    const TGridRowValues *values = RowValues(row);
    if (!values)
        return std::nullopt;
    const auto number = [](const std::optional<double> &value) -> std::optional<TFigure> {
        if (value)
            return TFigure(*value);
        return std::nullopt;
    };
    const std::optional<TRowCalculation> &calculation = values->Calculation;
    const auto computed = [&calculation](TFigure TRowCalculation::*figure) -> std::optional<TFigure> {
        if (calculation)
            return (*calculation).*figure;
        return std::nullopt;
    };
    switch (col) {
    case TGridColumn::WarrantClose: return number(values->WarrantClose);
    case TGridColumn::StockClose: return number(values->StockClose);
    case TGridColumn::Strike:
        return values->Record ? std::optional<TFigure>(values->Record->Strike) : std::nullopt;
    case TGridColumn::Rise: return computed(&TRowCalculation::Rise);
    case TGridColumn::Upper: return computed(&TRowCalculation::Upper);
    case TGridColumn::Lower: return computed(&TRowCalculation::Lower);
    case TGridColumn::Intrinsic: return computed(&TRowCalculation::Intrinsic);
    case TGridColumn::TimeValue: return computed(&TRowCalculation::TimeValue);
    case TGridColumn::Deviation: return computed(&TRowCalculation::Deviation);
    case TGridColumn::Leverage: return computed(&TRowCalculation::Leverage);
    case TGridColumn::Premium: return computed(&TRowCalculation::Premium);
    case TGridColumn::ImpliedVolatility: return computed(&TRowCalculation::ImpliedVolatility);
    case TGridColumn::Index:
    case TGridColumn::WarrantName:
    case TGridColumn::StockInfo:
    case TGridColumn::Method: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> TGridModel::Number(TGridColumn col, int row) const {
    const std::optional<TFigure> figure = Figure(col, row);
    if (figure && std::holds_alternative<double>(*figure))
        return std::get<double>(*figure);
    return std::nullopt;
}
