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

// The thickness is fixed, so the sections' texts need not be measured: QHeaderView's own hint
// measures every section's text again after each change of a header text.
QSize TFixedHeaderView::sizeHint() const {
    return orientation() == Qt::Horizontal ? QSize(length(), m_thickness) : QSize(m_thickness, length());
}

void TFixedHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    if (m_drawSection && m_drawSection(*painter, rect, logicalIndex + 1))
        return;
    QHeaderView::paintSection(painter, rect, logicalIndex);
}
