// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The setting CallLevelWarning of velmora.ini: how near its call level, in percent of the
// underlying's price, a bull/bear contract's row turns the warning colour; 2 when it is missing
// or not a number from 0 to 100.
double CallLevelWarningSetting();
