// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ElidingStatusBar.h"

#include <QPainter>
#include <QStyleOption>

TElidingStatusBar::TElidingStatusBar(QWidget *parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    connect(this, &QStatusBar::messageChanged, this, &QWidget::setToolTip);
}

QString TElidingStatusBar::ShownMessage() const {
    return fontMetrics().elidedText(currentMessage(), Qt::ElideRight, MessageRect().width());
}

QRect TElidingStatusBar::MessageRect() const {
    // QStatusBar leaves 6 pixels before the message and 12 after it.
    return QRect(6, 0, qMax(0, width() - 18), height());
}

void TElidingStatusBar::paintEvent(QPaintEvent *event) {
    const QString shown = ShownMessage();
    if (shown == currentMessage()) {
        QStatusBar::paintEvent(event);
        return;
    }
    // QStatusBar would cut the text at its edge; this paints the same, elided.
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    painter.setPen(palette().windowText().color());
    painter.drawText(MessageRect(), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
