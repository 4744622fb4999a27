// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TDropCalculatorButton.h"

#include <QIcon>

TDropCalculatorButton::TDropCalculatorButton(QWidget *parent) : QToolButton(parent) {
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setArrowType(Qt::DownArrow);
    // Connected first, so the focus has moved before any other receiver of clicked() runs.
    connect(this, &QAbstractButton::clicked, this, &TDropCalculatorButton::FocusTheControl);
}

QWidget *TDropCalculatorButton::FocusControl() const { return m_focusControl; }

void TDropCalculatorButton::SetFocusControl(QWidget *control) { m_focusControl = control; }

QPixmap TDropCalculatorButton::Glyph() const { return m_glyph; }

void TDropCalculatorButton::SetGlyph(const QPixmap &glyph) {
    m_glyph = glyph;
    setIcon(glyph.isNull() ? QIcon() : QIcon(glyph));
    setArrowType(glyph.isNull() ? Qt::DownArrow : Qt::NoArrow);
}

void TDropCalculatorButton::FocusTheControl() {
    QWidget *control = m_focusControl;
    if (control && control->isVisible() && control->isEnabled() &&
        control->focusPolicy() != Qt::NoFocus && !control->hasFocus())
        control->setFocus(Qt::OtherFocusReason);
}
