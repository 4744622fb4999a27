// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/PositionLines.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The positions table in the forms other programs read, as GridExport.h makes the grid's: the
// page's copy and export and `velmora-cli positions` share them. The typed texts (code, name)
// are SpreadsheetText; the figures as shown.

// The header, then `lines` (all when `only` is empty, else those at the indexes in `only`, in
// ascending order), as tab-separated lines each ended by "\n".
QString PositionsTabSeparated(const QList<TPositionLine> &lines, QList<int> only = {});

// A CSV file: a UTF-8 byte-order mark, the header and every line, each ended by CR LF.
QByteArray PositionsCsv(const QList<TPositionLine> &lines);
