// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/ValueChart.h"

#include <QChart>
#include <QPen>
#include <QString>

class QAbstractSeries;
class QValueAxis;
class QXYSeries;

// What the value chart and the smile draw alike.

// A new chart without animation (a grab never catches half a frame) and its legend at the bottom.
QChart *NewChart(const QString &title);

// Adds a value axis at `alignment` titled `title`, ranging over [low, high] widened to nice
// numbers.
QValueAxis *AddAxis(QChart &chart, Qt::Alignment alignment, const QString &title, double low,
                    double high);

// Adds a value axis at `alignment` titled `title` over exactly `bounds`, labelled at the
// multiples of its tick.
QValueAxis *AddAxis(QChart &chart, Qt::Alignment alignment, const QString &title,
                    const TAxisBounds &bounds);

// Adds `series` to `chart` on both of its axes, drawn with `pen`. OpenGL stays off: its series
// draw nothing offscreen and crash when shown there.
void AddSeries(QChart &chart, QXYSeries *series, const QPen &pen);
