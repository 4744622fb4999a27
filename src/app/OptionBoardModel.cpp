// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OptionBoardModel.h"

#include <QColor>
#include <QFont>

void TOptionBoardModel::SetBoard(TOptionBoard board) {
    // Never a reset: a refresh every few seconds would take the user's current cell, scroll
    // position and column widths with it. Lines come and go at the end; the rest change.
    const int before = rowCount();
    const int after = static_cast<int>(board.Lines.size());
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_board = std::move(board);
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_board = std::move(board);
        endRemoveRows();
    } else {
        m_board = std::move(board);
    }
    if (after > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(after - 1, columnCount() - 1));
}

void TOptionBoardModel::SetColumns(QList<TBoardColumn> columns) {
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

void TOptionBoardModel::SetListed(QSet<QString> codes) {
    m_listed = std::move(codes);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TOptionBoardModel::SetStale(bool stale) {
    m_stale = stale;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QColor TOptionBoardModel::InTheMoneyColor() { return {255, 246, 214}; }
QColor TOptionBoardModel::NearestColor() { return {255, 230, 120}; }
QColor TOptionBoardModel::AdjustedColor() { return {226, 214, 245}; }
QColor TOptionBoardModel::DisagreementColor() { return {255, 190, 190}; }
QColor TOptionBoardModel::ListedColor() { return {0, 70, 200}; }
QColor TOptionBoardModel::StaleColor() { return {150, 150, 150}; }

int TOptionBoardModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_board.Lines.size());
}

int TOptionBoardModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(2 * m_columns.size() + 1);
}

std::optional<TBoardColumn> TOptionBoardModel::ColumnAt(int column) const {
    const int strike = StrikeColumn();
    if (column < strike)
        return m_columns[strike - 1 - column]; // the calls' side mirrored
    if (column > strike && column - strike - 1 < m_columns.size())
        return m_columns[column - strike - 1];
    return std::nullopt;
}

const TBoardContract *TOptionBoardModel::ContractAt(const QModelIndex &index) const {
    if (!index.isValid() || index.row() >= m_board.Lines.size() || index.column() == StrikeColumn())
        return nullptr;
    const TBoardLine &line = m_board.Lines[index.row()];
    const std::optional<TBoardContract> &contract = index.column() < StrikeColumn() ? line.Call : line.Put;
    return contract ? &*contract : nullptr;
}

QVariant TOptionBoardModel::StrikeData(const TBoardLine &line, int row, int role) const {
    switch (role) {
    case Qt::DisplayRole: return BoardStrikeText(line);
    case Qt::TextAlignmentRole: return Qt::AlignCenter;
    case Qt::BackgroundRole:
        if (line.Adjusted)
            return AdjustedColor();
        return row == m_board.NearestLine ? QVariant(NearestColor()) : QVariant();
    case Qt::FontRole:
        if (row == m_board.NearestLine) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ToolTipRole:
        if (line.Adjusted)
            return QStringLiteral("调整型合约（%1，合约单位 %2）")
                .arg(line.Adjustment, line.ContractUnit ? QString::number(*line.ContractUnit, 'f', 0) : QStringLiteral("未知"));
        return row == m_board.NearestLine ? QStringLiteral("最接近标的价格的行权价") : QVariant();
    case Qt::ForegroundRole: return m_stale ? QVariant(StaleColor()) : QVariant();
    default: return {};
    }
}

QVariant TOptionBoardModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_board.Lines.size())
        return {};
    if (index.column() == StrikeColumn())
        return StrikeData(m_board.Lines[index.row()], index.row(), role);
    const TBoardContract *contract = ContractAt(index);
    const std::optional<TBoardColumn> column = ColumnAt(index.column());
    if (!contract || !column)
        return {};
    const bool listed = m_listed.contains(contract->Row.QZCode);
    const bool disagrees = contract->Figures.LimitsAgree && !*contract->Figures.LimitsAgree &&
                           (*column == TBoardColumn::Last || *column == TBoardColumn::UpperLimit ||
                            *column == TBoardColumn::LowerLimit);
    switch (role) {
    case Qt::DisplayRole: return BoardCellText(*contract, *column);
    case Qt::TextAlignmentRole: return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (disagrees)
            return DisagreementColor();
        return contract->Figures.InTheMoney ? QVariant(InTheMoneyColor()) : QVariant();
    case Qt::ForegroundRole:
        if (m_stale)
            return StaleColor();
        return listed ? QVariant(ListedColor()) : QVariant();
    case Qt::ToolTipRole: {
        QStringList lines{QStringLiteral("%1 %2").arg(contract->Row.QZCode, contract->Row.QZName)};
        if (listed)
            lines << QStringLiteral("已在列表中");
        QString tip = BoardCellToolTip(*contract, *column);
        if (disagrees && *column == TBoardColumn::Last)
            tip = BoardCellToolTip(*contract, TBoardColumn::UpperLimit) + u'\n' +
                  BoardCellToolTip(*contract, TBoardColumn::LowerLimit);
        if (!tip.isEmpty())
            lines << tip;
        return lines.join(u'\n');
    }
    default: return {};
    }
}

QVariant TOptionBoardModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == StrikeColumn())
        return QStringLiteral("行权价");
    const std::optional<TBoardColumn> column = ColumnAt(section);
    return column ? BoardColumnTitle(*column) : QVariant();
}
