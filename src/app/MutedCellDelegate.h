// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Draws the grid's cells as the default delegate does, but a cell whose model data answers
// TGridModel::MutedRole with true has grey text: a price the last refresh could not fetch. So
// has every cell of a bull/bear contract that was called (TGridModel::CalledRole); one within
// `callWarning` percent of its call level (TGridModel::CallDistanceRole) has the warning colour.
class TMutedCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TMutedCellDelegate(QObject *parent = nullptr, double callWarning = 2);

    // The text colour of a muted cell.
    static QColor MutedTextColor();
    // The text colour of a contract near its call level.
    static QColor CallWarningColor();

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    double m_callWarning; // a fraction
};
