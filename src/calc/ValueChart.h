// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/StockInfo.h"
#include "calc/WarrantValuation.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// What the value chart of one warrant shows, against the underlying's price S on the x axis:
// the option model's value of one warrant at the valuation date and its exercise value, the
// market price as a point at today's S, and vertical markers. Built without a display, so that
// tests read it as a table and the chart module only draws it.

// A vertical line at X, named in the legend-free chart by its label ("行权价 4.500").
struct TChartMarker {
    QString Label;
    double X = 0;
};

// An axis's range and the interval of its labelled ticks, which lie on multiples of Tick.
struct TAxisBounds {
    double Low = 0, High = 0, Tick = 0;
    int Decimals = 0; // that write every multiple of the tick exactly, without an exponent
};

// Nice bounds close to [low, high]: a tick of 1, 2 or 5 times a power of ten, the smallest that
// gives at most 8 intervals, and ends rounded outwards to a fifth of it (a quarter of a tick of
// 2), so that the data fill the axis: 1.4 to 4.5 by 0.5 for data from 1.481 to 4.443. Equal ends
// are first moved a tenth of their value apart (1 for 0).
TAxisBounds NiceAxisBounds(double low, double high);

struct TValueChart {
    // Why there is no chart (the model off or unusable, prices or terms the model refuses):
    // the window shows this text instead of drawing. Empty when the fields below are set.
    QString Reason;

    // "<code> <name>  估值日期 YYYY-MM-DD", without the date when the model is off; set with a
    // Reason too, so that the window names the row it could not draw.
    QString Title;
    bool Call = true;
    int PriceDecimals = 3;  // of the row's rule, for the axes and the readout
    double XMin = 0, XMax = 0;
    // The axes: x over [XMin, XMax], y over both curves and the market price with a twentieth
    // to spare above, from 0 or the lowest value below it (NiceAxisBounds).
    TAxisBounds XAxis, YAxis;
    // The same x in both, rising; the strike among them, so that the exercise value's kink
    // shows, and today's price, where the model's value is the grid's.
    QList<QPointF> Today;    // A x BS(x, K, T, r, sigma) at the valuation date
    QList<QPointF> Exercise; // A x max(x - K, 0) for a call, A x max(K - x, 0) for a put
    QPointF Market;          // (today's S, the warrant's price W)
    // Strike, today's price, and the break-even K + W/A (call) or K - W/A (put) when above 0.
    QList<TChartMarker> Markers;
};

// Points of each curve: this many intervals over [XMin, XMax], plus the strike and today's price.
inline constexpr int ValueChartIntervals = 200;

// The chart of `stock` valued with `model` (nothing: the model's switch is off). x runs from half
// to one and a half times today's S, widened to hold the strike and the break-even with a tenth
// of their distance from S to spare.
TValueChart ValueChart(const TStockInfo &stock, const std::optional<TValuationInputs> &model);

// The value of a curve at x, between its points (linear); nothing outside them. Inline: the chart
// module's readout uses it without linking the calculation layer.
inline std::optional<double> CurveValueAt(const QList<QPointF> &curve, double x) {
    for (qsizetype i = 1; i < curve.size(); ++i) {
        const QPointF &left = curve[i - 1];
        const QPointF &right = curve[i];
        if (x < left.x() || x > right.x())
            continue;
        const double span = right.x() - left.x();
        return span > 0 ? left.y() + (right.y() - left.y()) * (x - left.x()) / span : left.y();
    }
    return std::nullopt;
}
