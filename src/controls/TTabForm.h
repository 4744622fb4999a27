// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

// The pop-up number pad of a TNumberEdit: a borderless pop-up window, framed by a 1-pixel black
// line, on which the field places its keys (TNumberEdit::BuildButtons). It keeps no number of its
// own: every key pressed while it is open is passed to the field through KeyDown and KeyPress,
// Tab and the arrow keys included. A mouse press outside it reports Deactivate and closes it.
// It deletes itself once closed; its parent, the field, owns it until then.
class TTabForm final : public QWidget {
    Q_OBJECT

public:
    explicit TTabForm(QWidget *parent = nullptr);

    // The key size and face colour the keys are built with.
    int ButtonWidth() const;
    void SetButtonWidth(int width);
    int ButtonHeight() const;
    void SetButtonHeight(int height);
    QColor ButtonColor() const;
    void SetButtonColor(const QColor &color);

signals:
    // Every key pressed while the pad is open, as its Qt key code.
    void KeyDown(int key);
    // The character of a key pressed while the pad is open, after KeyDown: '\r' for Enter,
    // '\x1b' for Escape, '\b' for Backspace, '\t' for Tab, else the key's text. Not emitted for
    // keys without a character (arrows, function keys).
    void KeyPress(QChar key);
    // A mouse press at globalPos, outside the pad, is about to close it; timestamp is the
    // press's, which Qt keeps when it passes the press on to what lies under the mouse.
    void Deactivate(QPoint globalPos, quint64 timestamp);

private:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    int m_buttonWidth = 0;
    int m_buttonHeight = 0;
    QColor m_buttonColor;
};
