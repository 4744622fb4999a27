// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ElidingLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

TElidingLabel::TElidingLabel(QWidget *parent) : QLabel(parent) {}

QString TElidingLabel::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

bool TElidingLabel::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        // The whole text, whatever was given to setToolTip.
        if (text().isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void TElidingLabel::paintEvent(QPaintEvent *event) {
    const QString shown = ShownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    // An elided text fills the label's width: aligned at its start, it is cut at its end only.
    QPainter painter(this);
    drawFrame(&painter);
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    style()->drawItemText(&painter, contentsRect(), int(Qt::AlignLeading | vertical | Qt::TextSingleLine),
                          palette(), isEnabled(), shown, foregroundRole());
}
