// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grid/GridModel.h"

#include <QString>

// One grid row as the command-line tool prints it: the row's cells, then `last`, joined by tabs.
// A tab or line break inside a cell is printed as a blank, so that every line keeps its fields.
QString GridLine(const TGridModel &grid, int row, const QString &last);
