// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/PadKey_p.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

PadKey::PadKey(int tag, QWidget *parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("padKey%1").arg(tag));
    setFocusPolicy(Qt::NoFocus);
}

void PadKey::SetBackground(const QPixmap &background) {
    m_background = background;
    update();
}

void PadKey::paintEvent(QPaintEvent *event) {
    if (m_background.isNull()) {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    painter.drawPixmap(0, (height() - m_background.height()) / 2, m_background);
    painter.drawItemText(rect(), Qt::AlignCenter, palette(), isEnabled(), text(),
                         QPalette::ButtonText);
}
