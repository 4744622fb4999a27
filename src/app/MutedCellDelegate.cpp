// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MutedCellDelegate.h"

#include "grid/GridModel.h"

TMutedCellDelegate::TMutedCellDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QColor TMutedCellDelegate::MutedTextColor() {
    return QColor(Qt::gray);
}

void TMutedCellDelegate::initStyleOption(QStyleOptionViewItem *option,
                                         const QModelIndex &index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(TGridModel::MutedRole).toBool()) {
        option->palette.setColor(QPalette::Text, MutedTextColor());
        option->palette.setColor(QPalette::HighlightedText, MutedTextColor());
    }
}
