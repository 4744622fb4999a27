// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QToolButton>

// The small drop-down button at the right edge of a numeric field. It never takes the focus
// itself: a click first gives the focus to FocusControl (when that can take it and does not
// hold it yet), then emits clicked(). Shows its glyph, or a down arrow while it has none.
class TDropCalculatorButton final : public QToolButton {
    Q_OBJECT

public:
    explicit TDropCalculatorButton(QWidget *parent = nullptr);

    QWidget *FocusControl() const;
    void SetFocusControl(QWidget *control);

    // A null pixmap removes the glyph and brings back the arrow.
    QPixmap Glyph() const;
    void SetGlyph(const QPixmap &glyph);

private:
    void FocusTheControl();

    QPointer<QWidget> m_focusControl;
    QPixmap m_glyph;
};
