// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QSize>
#include <QString>

#include <cstdio>

// What `velmora-cli chart` was asked to draw.
struct TChartOptions {
    QString FileName;   // the list file; found or created like the window's
    int Row = 0;        // the grid row (1-based) of the contract
    bool Smile = false; // the volatility smile of the row's fund and expiry, else its value chart
    // The P&L chart of the positions on Underlying (or, when empty, on row Row's underlying).
    bool Pnl = false;
    QString Underlying;
    QString Out;        // the PNG file to write
    QSize Size{800, 500};
    QDate ValuationDate; // the option model's, always on here; the rate is the list file's
};

// Loads the list and draws the chart of options.Row (with Pnl and an Underlying: of that
// underlying's positions) as the window would with the option model
// on, into options.Out as PNG (replaced atomically). Returns 0; or 1 with the reason on `err` and
// no file written when the list cannot be read, the row is not in it, the chart has a reason
// instead of a picture ("价格有误：不计算期权模型"), the chart or model module cannot be loaded,
// or the file cannot be written.
// REQUIRES: a QApplication exists.
int RunChartCommand(const TChartOptions &options, std::FILE *err);
