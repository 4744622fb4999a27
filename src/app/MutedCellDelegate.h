// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Draws the grid's cells as the default delegate does, but a cell whose model data answers
// TGridModel::MutedRole with true has grey text: a price the last refresh could not fetch.
class TMutedCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TMutedCellDelegate(QObject *parent = nullptr);

    // The text colour of a muted cell.
    static QColor MutedTextColor();

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
