// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grid/GridModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The grid's texts in the forms other programs read: tab-separated lines, which spreadsheets
// paste into columns, and CSV files. Shared by the window's copy and export and by velmora-cli.

// The fields joined by tabs. A tab or line break inside a field becomes a blank, so that every
// line keeps its fields.
QString TabSeparatedLine(const QStringList &fields);

// The fields joined by commas, quoted as RFC 4180 does: a field holding a comma, a quotation
// mark, a CR or an LF is enclosed in quotation marks and its quotation marks are doubled.
QString CsvLine(const QStringList &fields);

// The cells of grid row `row`, every column, the index column first.
QStringList GridRowCells(const TGridModel &grid, int row);

// A typed text as a spreadsheet should take it: one that begins with "=", "+", "-", "@", a tab
// or a carriage return gets a leading apostrophe, so that a hand-edited code is never
// evaluated as a formula.
QString SpreadsheetText(const QString &typed);

// The cells of grid row `row` for another program: GridRowCells with the typed texts (the
// warrant's code and name, the stock's) made SpreadsheetText; the computed columns as shown.
QStringList GridRowExportCells(const TGridModel &grid, int row);

// The header row, then the grid rows `rows` (1-based) in ascending order, as tab-separated
// lines (GridRowExportCells) each ended by "\n".
QString GridRowsTabSeparated(const TGridModel &grid, QList<int> rows);

// The whole grid as the bytes of a CSV file: a UTF-8 byte-order mark (spreadsheet programs on
// Chinese systems read the file as UTF-8 only with it), then the header row and every warrant's
// row (GridRowExportCells), each line ended by CR LF.
QByteArray GridCsv(const TGridModel &grid);

