// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/OptionModel.h"

#include <QString>

// The tooltip's lines of one warrant's Greeks (per warrant: the model's per share times the
// ratio A), each with its unit:
//   每份（× 行权比例）的敏感度：
//   Delta：0.4140（正股每涨 1 元）
//   Gamma：2.1327（正股每涨 1 元 Delta 的变化）
//   Vega：0.003559（波动率每升 1 个百分点）
//   Theta：-0.001065（每过 1 个日历日）
//   Rho：0.001121（利率每升 1 个百分点）
// Each figure with four decimals, more for a small one, so that it keeps four significant digits.
QString GreeksToolTip(const TOptionGreeks &greeks);
