// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grid/GridColumn.h"

#include <QString>

// The header tooltip of a grid column: what the column holds, in the window's own terms. The
// leverage's gives the formula of each kind of row (InstrumentKind.h); the time value's and the
// implied volatility's are the option model's (ValuationSwitch.h). Empty for the index column.
QString ColumnHint(TGridColumn column);
