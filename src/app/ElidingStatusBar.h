// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStatusBar>

// The main window's status bar. A message wider than the bar shows what fits, ending in "…",
// and the bar's tooltip holds the whole message; currentMessage() is always the whole message.
// It holds no widgets of its own: the message has the whole bar.
class TElidingStatusBar final : public QStatusBar {
    Q_OBJECT

public:
    explicit TElidingStatusBar(QWidget *parent = nullptr);

    // The message as the bar paints it: the whole message when it fits, else its elided start.
    QString ShownMessage() const;

private:
    void paintEvent(QPaintEvent *event) override;
    // Where QStatusBar paints its message in a bar without widgets or size grip.
    QRect MessageRect() const;
};
