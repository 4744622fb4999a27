// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The main window's size and the grid's column widths, kept in the settings file
// ($XDG_CONFIG_HOME/velmora/velmora.ini) under [Window]: Geometry (QWidget::saveGeometry, which
// holds the maximised state too) and ColumnWidths (the widths of grid columns 1 to 15, left to
// right, in pixels).

// Empty when none was kept.
QByteArray WindowGeometrySetting();
void SetWindowGeometrySetting(const QByteArray &geometry);

// The kept widths; `defaults` when none were kept, or when the kept list is not `defaults.size()`
// numbers each at least `least`. `key` names another table's widths under [Window] (the positions
// page's PositionColumnWidths).
QList<int> ColumnWidthsSetting(const QList<int> &defaults, int least, const QString &key = QStringLiteral("ColumnWidths"));
void SetColumnWidthsSetting(const QList<int> &widths, const QString &key = QStringLiteral("ColumnWidths"));
