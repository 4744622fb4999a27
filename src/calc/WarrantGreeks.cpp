// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/WarrantGreeks.h"

#include "common/NumberText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

QString Figure(double value) {
    const int decimals =
        value == 0 || !std::isfinite(value) ? 4 : std::clamp(3 - int(std::floor(std::log10(std::fabs(value)))), 4, 10);
    return FormatFixed(value, decimals);
}

} // namespace

QString GreeksToolTip(const TOptionGreeks &greeks) {
    return QStringList{QStringLiteral("每份（× 行权比例）的敏感度："),
                       QStringLiteral("Delta：%1（正股每涨 1 元）").arg(Figure(greeks.Delta)),
                       QStringLiteral("Gamma：%1（正股每涨 1 元 Delta 的变化）").arg(Figure(greeks.Gamma)),
                       QStringLiteral("Vega：%1（波动率每升 1 个百分点）").arg(Figure(greeks.Vega)),
                       QStringLiteral("Theta：%1（每过 1 个日历日）").arg(Figure(greeks.Theta)),
                       QStringLiteral("Rho：%1（利率每升 1 个百分点）").arg(Figure(greeks.Rho))}
        .join(u'\n');
}
