// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>

// The floor of the main window's first paint: what stock Qt shows for the same content. A window
// of the main window's size holding one QTableWidget with a cell for every text of the grid
// (61 rows of 16 for 60 warrants, the header row included), in the same font (宋体 12 px or its
// fallbacks), column widths and row height, and nothing else.
std::unique_ptr<QWidget> StockGridWindow(const QList<QStringList> &rows);

// Adds to `window` the three labels whose styles the main window's layout fixes beside its grid's
// font, in those styles and with their texts: underlined (lblInfo), italic (Label2), bold 14 px
// (Label3). Each style is a font engine of its own for the first paint to load.
void AddLabelStyles(QWidget &window);

// The rows of tab-separated `text`, one per line.
QList<QStringList> TabSeparatedRows(const QString &text);
