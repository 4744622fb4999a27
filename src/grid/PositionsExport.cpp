// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/PositionsExport.h"

#include "grid/GridExport.h"

#include <algorithm>

namespace {

QStringList ExportCells(const TPositionLine &line) {
    QStringList cells = line.Cells;
    for (const TPositionColumn typed : {TPositionColumn::Code, TPositionColumn::Name})
        cells[int(typed)] = SpreadsheetText(cells[int(typed)]);
    return cells;
}

} // namespace

QString PositionsTabSeparated(const QList<TPositionLine> &lines, QList<int> only) {
    if (only.isEmpty())
        for (int i = 0; i < lines.size(); ++i)
            only << i;
    std::sort(only.begin(), only.end());
    QString text = TabSeparatedLine(PositionHeader()) + u'\n';
    for (int i : only)
        if (i >= 0 && i < lines.size())
            text += TabSeparatedLine(ExportCells(lines[i])) + u'\n';
    return text;
}

QByteArray PositionsCsv(const QList<TPositionLine> &lines) {
    QString text = CsvLine(PositionHeader()) + QStringLiteral("\r\n");
    for (const TPositionLine &line : lines)
        text += CsvLine(ExportCells(line)) + QStringLiteral("\r\n");
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}
