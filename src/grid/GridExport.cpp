// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/GridExport.h"

#include <algorithm>

QString TabSeparatedLine(const QStringList &fields) {
    QStringList cleaned;
    cleaned.reserve(fields.size());
    for (QString field : fields) {
        for (QChar &c : field)
            if (c == u'\t' || c == u'\n' || c == u'\r')
                c = u' ';
        cleaned << field;
    }
    return cleaned.join(u'\t');
}

QString CsvLine(const QStringList &fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields) {
        const bool needsQuotes = std::any_of(field.begin(), field.end(), [](QChar c) {
            return c == u',' || c == u'"' || c == u'\r' || c == u'\n';
        });
        if (needsQuotes)
            quoted << u'"' + QString(field).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            quoted << field;
    }
    return quoted.join(u',');
}

QStringList GridRowCells(const TGridModel &grid, int row) {
    QStringList cells;
    for (int col = 0; col < grid.ColCount(); ++col)
        cells << grid.Cell(col, row);
    return cells;
}

QString SpreadsheetText(const QString &typed) {
    static const QString FormulaStarts = QStringLiteral("=+-@\t\r");
    if (!typed.isEmpty() && FormulaStarts.contains(typed.front()))
        return u'\'' + typed;
    return typed;
}

QStringList GridRowExportCells(const TGridModel &grid, int row) {
    QStringList cells = GridRowCells(grid, row);
    for (const TGridColumn typed : {TGridColumn::WarrantName, TGridColumn::StockInfo})
        if (ColumnIndex(typed) < cells.size())
            cells[ColumnIndex(typed)] = SpreadsheetText(cells[ColumnIndex(typed)]);
    return cells;
}

QString GridRowsTabSeparated(const TGridModel &grid, QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    QString text = TabSeparatedLine(GridRowExportCells(grid, 0)) + u'\n';
    for (int row : rows)
        text += TabSeparatedLine(GridRowExportCells(grid, row)) + u'\n';
    return text;
}

QByteArray GridCsv(const TGridModel &grid) {
    QByteArray bytes("\xEF\xBB\xBF");
    for (int row = 0; row < grid.RowCount(); ++row)
        bytes += (CsvLine(GridRowExportCells(grid, row)) + QStringLiteral("\r\n")).toUtf8();
    return bytes;
}

