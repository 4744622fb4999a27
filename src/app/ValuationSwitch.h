// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAction;
class QObject;

// The switch of the option model behind grid columns 9 "时间价值" and 13 "隐含波动率": the setting
// Valuation=BlackScholes of $XDG_CONFIG_HOME/velmora/velmora.ini. Off (the key absent or any
// other value), the calculation pass shows "***" there as it always did.

bool ValuationSetting();
// On writes Valuation=BlackScholes; off removes the key.
void SetValuationSetting(bool on);

// A checkable action "期权模型估值（Black-Scholes）" (object name actValuation) checked as the
// setting stands; checking or unchecking it writes the setting at once. The results change on
// the next "计算结果".
QAction *CreateValuationAction(QObject *parent);

// The header tooltips of columns 9 and 13: what the column means and how to switch it on.
QString TimeValueHeaderHint();
QString ImpliedVolatilityHeaderHint();
