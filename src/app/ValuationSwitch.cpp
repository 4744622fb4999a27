// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ValuationSwitch.h"

#include "quotes/QuoteSettings.h"

#include <QAction>
#include <QSettings>

namespace {

const auto ValuationKey = QStringLiteral("Valuation");
const auto BlackScholes = QStringLiteral("BlackScholes");
const auto ActionText = QStringLiteral("期权模型估值（Black-Scholes）");

QString HowToSwitchOn() {
    return QStringLiteral("在表格上单击右键，勾选“%1”，再点“计算结果”。").arg(ActionText);
}

} // namespace

bool ValuationSetting() {
    const QSettings settings(QuoteSettingsFilePath(), QSettings::IniFormat);
    return settings.value(ValuationKey).toString().trimmed() == BlackScholes;
}

void SetValuationSetting(bool on) {
    QSettings settings(QuoteSettingsFilePath(), QSettings::IniFormat);
    if (on)
        settings.setValue(ValuationKey, BlackScholes);
    else
        settings.remove(ValuationKey);
}

QAction *CreateValuationAction(QObject *parent) {
    auto *action = new QAction(ActionText, parent);
    action->setObjectName(QStringLiteral("actValuation"));
    action->setCheckable(true);
    action->setChecked(ValuationSetting());
    action->setToolTip(QStringLiteral("时间价值和隐含波动率按欧式 Black-Scholes-Merton 模型计算"));
    QObject::connect(action, &QAction::toggled, action, &SetValuationSetting);
    return action;
}

QString TimeValueHeaderHint() {
    return QStringLiteral("时间价值：期权模型的理论价格减去行权价值（行权比例 × 内在价值，不小于 0）。"
                          "鼠标停在单元格上可见理论价格、Delta、实际杠杆和所用参数。\n") +
           HowToSwitchOn();
}

QString ImpliedVolatilityHeaderHint() {
    return QStringLiteral("隐含波动率：使模型价格等于权证价格的波动率；权证价格不在无套利区间内时为“无解”。"
                          "鼠标停在单元格上可见模型的其他数值。\n") +
           HowToSwitchOn();
}
