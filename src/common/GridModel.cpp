// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/GridModel.h"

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
        }
    } else {
        m_rows.resize(count);
        m_toolTips.resize(count);
        m_muted.resize(count);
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
        emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    else if (col == 0 && row >= 1)
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else if (row >= 1 && col >= 1) {
        const QModelIndex at = index(row - 1, col - 1);
        emit dataChanged(at, at, {Qt::DisplayRole});
    }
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
    if (row >= 1 && col >= 1) {
        const QModelIndex at = index(row - 1, col - 1);
        emit dataChanged(at, at, {MutedRole});
    }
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
