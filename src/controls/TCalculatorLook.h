// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>

// How the keys of a field's pop-up number pad look: their size in pixels, colours, font and an
// optional picture drawn under each caption. A plain value: copying it copies all seven values.
struct TCalculatorLook {
    // Drawn under each key's caption when not null.
    QPixmap ButtonBkg;
    int ButtonWidth = 24;
    int ButtonHeight = 24;
    // The keys' face colour when ButtonBkg is null.
    QColor ButtonColor = QColor(0xC0, 0xC0, 0xC0);
    // The pad's own background; the pad's white frame fill covers it.
    QColor Color = QColor(0xFF, 0xFF, 0xFF);
    // The keys' caption font; the application's default font unless set.
    QFont Font;
    // Keys without a raised edge until the mouse is over them.
    bool Flat = false;
};
