// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/ValueChart.h"

#include <QChart>
#include <QPen>
#include <QString>

class QAbstractSeries;
class QValueAxis;
class QXYSeries;

// What the value chart, the P&L chart and the smile draw alike.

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

// Adds the line through `points`, named `name` in the legend, drawn with `pen`.
void AddCurve(QChart &chart, const QString &name, const QList<QPointF> &points, const QPen &pen);

// Adds `marker`'s vertical line over `yAxis`, dotted: two pixels wide and dark, since a
// one-pixel grey dotted line fades into the light theme.
void AddMarkerLine(QChart &chart, const TChartMarker &marker, const TAxisBounds &yAxis, const QColor &colour);

// Adds the one point `point`, named `name` in the legend, as a 10-pixel dot of `colour`.
void AddPoint(QChart &chart, const QString &name, const QPointF &point, const QColor &colour);
