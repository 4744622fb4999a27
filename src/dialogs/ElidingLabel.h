// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A one-line label of a fixed size whose text, when wider than the label, shows what fits
// followed by "…" (cut at its end, never at both sides, whatever the alignment); its tooltip
// always shows the whole text.
class TElidingLabel final : public QLabel {
    Q_OBJECT

public:
    explicit TElidingLabel(QWidget *parent = nullptr);

    // The text as the label paints it: the whole text when it fits, else its elided start.
    QString ShownText() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
