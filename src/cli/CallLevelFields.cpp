// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CallLevelFields.h"

#include "common/NumberText.h"

namespace {

const TCallLevelState *StateOf(const TGridModel &grid, int row) {
    const TGridRowValues *values = grid.RowValues(row);
    if (!values || !values->Calculation || !values->Calculation->CallLevel.Distance)
        return nullptr;
    return &values->Calculation->CallLevel;
}

} // namespace

bool HasCallLevels(const TGridModel &grid, int count) {
    for (int row = 1; row <= count; ++row)
        if (StateOf(grid, row))
            return true;
    return false;
}

QString CallLevelFields(const TGridModel &grid, int row) {
    if (row == 0)
        return QStringLiteral("\t距收回价\t收回");
    const TCallLevelState *state = StateOf(grid, row);
    if (!state)
        return QStringLiteral("\t\t");
    return u'\t' + FormatPercent(*state->Distance * 100) + u'\t' + (state->Called ? CalledText() : QString());
}
