// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QToolButton>

// One key of the pop-up number pad: a button that never takes the focus, named "padKey<tag>" by
// its tag (0-9 digits, 10 clear, 11 maximum, 12-14 the extra keys). With a background
// picture, the picture is drawn at the key's left edge and the caption centred over it.
class PadKey final : public QToolButton {
    Q_OBJECT

public:
    PadKey(int tag, QWidget *parent);

    void SetBackground(const QPixmap &background);

private:
    void paintEvent(QPaintEvent *event) override;

    QPixmap m_background;
};
