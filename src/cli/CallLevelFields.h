// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grid/GridModel.h"

#include <QString>

// The two fields `velmora-cli grid` prints after PriceValid when the calculated grid holds a
// bull/bear contract: the distance to the call level ("8.93%") and "已收回（强制收回事件）" once
// called, both empty on other rows; the header's are "距收回价" and "收回". Nothing for a list
// without such a contract, whose lines stay as they were.

// Whether any of grid rows 1..count has a distance to a call level.
bool HasCallLevels(const TGridModel &grid, int count);

// "\t<distance>\t<mark>" of grid row `row`, the header's for row 0.
QString CallLevelFields(const TGridModel &grid, int row);
