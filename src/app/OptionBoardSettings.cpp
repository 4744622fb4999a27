// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OptionBoardSettings.h"

#include "quotes/QuoteSettings.h"

#include <QSettings>
#include <QStringList>

namespace {

// Reads and writes the board window's geometry and column choice through a QSettings opened afresh
// for each call, which writes its changes out when it is destroyed at the end of the statement.
// Columns are stored as text keys and are filtered and ordered on reading, not on writing.
const auto GeometryKey = QStringLiteral("OptionBoard/Geometry");
const auto ColumnsKey = QStringLiteral("OptionBoard/Columns");

QSettings File() { return QSettings(QuoteSettingsFilePath(), QSettings::IniFormat); }

} // namespace

QByteArray OptionBoardGeometrySetting() { return File().value(GeometryKey).toByteArray(); }

void SetOptionBoardGeometrySetting(const QByteArray &geometry) { File().setValue(GeometryKey, geometry); }

QList<TBoardColumn> OptionBoardColumnsSetting() {
    QList<TBoardColumn> kept;
    // Unknown keys and repeats are dropped here, so an entry edited by hand does not show a column
    // twice.
    for (const QString &key : File().value(ColumnsKey).toStringList())
        if (const auto column = BoardColumnFromKey(key.trimmed()); column && !kept.contains(*column))
            kept << *column;
    if (kept.isEmpty())
        return DefaultBoardColumns();
    // Board order whatever order the file lists them in.
    QList<TBoardColumn> ordered;
    for (const TBoardColumn column : AllBoardColumns())
        if (kept.contains(column))
            ordered << column;
    return ordered;
}

void SetOptionBoardColumnsSetting(const QList<TBoardColumn> &columns) {
    QStringList keys;
    for (const TBoardColumn column : columns)
        keys << BoardColumnKey(column);
    File().setValue(ColumnsKey, keys);
}
