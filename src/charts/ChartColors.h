// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The colours of the charts' series, which the render tests look for in a picture.
inline constexpr QRgb TodayCurveColor = 0x1f5fbf;    // value at the valuation date
inline constexpr QRgb ExerciseCurveColor = 0xe06c00; // value at exercise
inline constexpr QRgb MarketPointColor = 0xd01010;
// The value chart's dotted markers: strike, today's price, break-even.
inline constexpr QRgb ValueMarkerColors[] = {0x303030, 0x107030, 0x6a1b9a};
inline constexpr QRgb CallSeriesColor = 0xd01010;    // the smile's calls
inline constexpr QRgb PutSeriesColor = 0x108030;     // the smile's puts
inline constexpr QRgb HistoricalLineColor = 0x606060;
