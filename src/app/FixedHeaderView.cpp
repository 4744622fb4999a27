// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FixedHeaderView.h"

#include <QPainter>

TFixedHeaderView::TFixedHeaderView(Qt::Orientation orientation, int thickness, QWidget *parent)
    : QHeaderView(orientation, parent), m_thickness(thickness) {
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
    if (orientation == Qt::Horizontal)
        setFixedHeight(thickness);
    else
        setFixedWidth(thickness);
}

QSize TFixedHeaderView::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    if (orientation() == Qt::Horizontal)
        size.setHeight(m_thickness);
    else
        size.setWidth(m_thickness);
    return size;
}

void TFixedHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    if (m_drawSection && m_drawSection(*painter, rect, logicalIndex + 1))
        return;
    QHeaderView::paintSection(painter, rect, logicalIndex);
}
