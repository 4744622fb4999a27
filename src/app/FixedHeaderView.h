// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHeaderView>

#include <functional>

// A fixed row or column of the warrant grid shown as a header of the table view: the header row
// (horizontal) or the index column (vertical). It keeps the thickness it is given whatever its
// texts need, and lets its owner paint sections itself, as a string grid's draw-cell handler
// paints fixed cells.
class TFixedHeaderView final : public QHeaderView {
    Q_OBJECT

public:
    // Paints the section of grid line `gridIndex` (section + 1: the grid's row or column number)
    // into `rect`; returns false to leave the section to the header's own drawing.
    using TDrawSection = std::function<bool(QPainter &painter, const QRect &rect, int gridIndex)>;

    TFixedHeaderView(Qt::Orientation orientation, int thickness, QWidget *parent = nullptr);

    void SetDrawSection(TDrawSection draw) { m_drawSection = std::move(draw); }

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    int m_thickness;
    TDrawSection m_drawSection;
};
