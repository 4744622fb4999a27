// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/OptionBoard.h"

#include <QByteArray>
#include <QList>

// The option board window's size and columns, kept in the settings file under [OptionBoard]:
// Geometry (QWidget::saveGeometry) and Columns (the keys of the columns shown on each side, in
// board order, e.g. "bid,ask,last").

QByteArray OptionBoardGeometrySetting();
void SetOptionBoardGeometrySetting(const QByteArray &geometry);

// The kept columns in board order; the default ones when none (or none known) were kept.
QList<TBoardColumn> OptionBoardColumnsSetting();
void SetOptionBoardColumnsSetting(const QList<TBoardColumn> &columns);
