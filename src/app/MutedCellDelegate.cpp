// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MutedCellDelegate.h"

#include "grid/GridModel.h"

TMutedCellDelegate::TMutedCellDelegate(QObject *parent, double callWarning)
    : QStyledItemDelegate(parent), m_callWarning(callWarning / 100) {}

QColor TMutedCellDelegate::MutedTextColor() {
    return QColor(Qt::gray);
}

QColor TMutedCellDelegate::CallWarningColor() {
    return QColor(0xD0, 0x60, 0x00);
}

void TMutedCellDelegate::initStyleOption(QStyleOptionViewItem *option,
                                         const QModelIndex &index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const auto paint = [option](const QColor &color) {
        option->palette.setColor(QPalette::Text, color);
        option->palette.setColor(QPalette::HighlightedText, color);
    };
    const QVariant distance = index.data(TGridModel::CallDistanceRole);
    if (index.data(TGridModel::MutedRole).toBool() || index.data(TGridModel::CalledRole).toBool())
        paint(MutedTextColor());
    else if (distance.isValid() && distance.toDouble() <= m_callWarning)
        paint(CallWarningColor());
}
